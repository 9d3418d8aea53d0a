#include "platform/DialogPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The frame the window manager last stated around one of the program's dialogs: the guess for a dialog
// whose own frame it has not stated yet.
QMargins& LastStatedFrame() {
    static QMargins frame;
    return frame;
}

void Place(QWidget* dialog, const QWidget* owner, const QMargins& frame) {
    const QPoint client = CentredClientPos(owner->frameGeometry().center(), dialog->size(), frame);
    // The client area's place, with the frame reckoned here: where the position would include a frame
    // not yet known, the frame would go to the place meant for the client area.
    dialog->setGeometry(QRect(client, dialog->size()));
}

// One dialog's placement: the frame it was placed with, and the frame the window manager stated for it.
//
// Only the manager's statement counts. A dialog gets a new native window at every opening, and until the
// manager has stated that window's frame Qt measures the frame from the window tree. While the manager is
// still framing the window, that measure is a passing state of the frame window (still 1x1, or with the
// client area not yet moved inside it), and Qt keeps it until the window is next configured: placed with
// it, the dialog stood with its client area at the owner's centre, or with all the decoration counted
// below and to the right of it, the title bar's height too high.
class FrameWatch : public QObject {
    Q_OBJECT

public:
    explicit FrameWatch(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

    QWidget* Dialog() const { return m_dialog; }

    // The frame to place the dialog with before it is shown: its own, once stated, else the last one stated.
    QMargins Guess() const { return m_stated.isNull() ? LastStatedFrame() : m_stated; }

    void Placed(const QWidget* owner, const QMargins& frame) {
        m_owner = owner;
        m_placedWith = frame;
        m_awaitingFrame = true;
    }

    // The window manager has stated the frame around the dialog's window on the screen. Only its first
    // statement after an opening places the dialog again; a later one (the user maximised the dialog and
    // restored it, say) leaves the dialog where the manager and the user have put it.
    void FrameStated() {
        QWindow* window = m_dialog->windowHandle();
        if (!window || !m_dialog->isVisible())
            return;
        const QMargins frame = window->frameMargins();
        if (frame.isNull())
            return;
        m_stated = frame;
        LastStatedFrame() = frame;
        if (!m_awaitingFrame)
            return;
        m_awaitingFrame = false;
        if (frame == m_placedWith)
            return;
        m_placedWith = frame;
        if (m_owner)
            Place(m_dialog, m_owner, frame);
    }

private:
    QWidget* m_dialog;
    QPointer<const QWidget> m_owner;
    QMargins m_placedWith;
    QMargins m_stated;
    bool m_awaitingFrame = false;
};

// Hears the window manager state a window's frame. On X11 it sets the window's _NET_FRAME_EXTENTS; the
// dialog is told once Qt has taken the new value in. Elsewhere there is nothing to hear: the frame a
// toolkit draws itself is known before the window is shown.
class FrameStatements : public QObject, public QAbstractNativeEventFilter {
public:
    static FrameStatements* Instance() {
        static FrameStatements* statements = Make();
        return statements;
    }

    void Watch(FrameWatch* watch) {
        if (!m_watches.contains(watch))
            m_watches.append(watch);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom != m_frameExtents || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        m_watches.removeAll(nullptr);
        for (const QPointer<FrameWatch>& watch : std::as_const(m_watches)) {
            const QWindow* window = watch->Dialog()->windowHandle();
            if (window && window->handle() && window->winId() == change->window) {
                // Qt reads the new frame as it handles this event, after this filter.
                QMetaObject::invokeMethod(watch.data(), &FrameWatch::FrameStated, Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }

private:
    explicit FrameStatements(xcb_atom_t frameExtents) : QObject(qApp), m_frameExtents(frameExtents) {
        qApp->installNativeEventFilter(this);
    }
    ~FrameStatements() override {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    static FrameStatements* Make() {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return nullptr;
        static const char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
        if (!reply)
            return nullptr;
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return new FrameStatements(atom);
    }

    xcb_atom_t m_frameExtents;
    QList<QPointer<FrameWatch>> m_watches;
};

} // namespace

QPoint CentredClientPos(const QPoint& centre, const QSize& clientSize, const QMargins& frame) {
    const QSize frameSize = clientSize.grownBy(frame);
    const QPoint frameTopLeft = centre - QRect(QPoint(0, 0), frameSize).center();
    return frameTopLeft + QPoint(frame.left(), frame.top());
}

QPoint OnScreenPos(const QSize& size, const QRect& available) {
    const auto start = [](int areaStart, int areaLength, int length) {
        return areaStart + std::max(0, (areaLength - length) / 2);
    };
    return {start(available.left(), available.width(), size.width()),
            start(available.top(), available.height(), size.height())};
}

void PlaceOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->move(OnScreenPos(window->frameGeometry().size(), screen->availableGeometry()));
}

void CentreOver(QWidget* dialog, const QWidget* owner) {
    if (!owner)
        return;
    auto* watch = dialog->findChild<FrameWatch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch) {
        watch = new FrameWatch(dialog);
        if (FrameStatements* statements = FrameStatements::Instance())
            statements->Watch(watch);
    }
    const QMargins frame = watch->Guess();
    watch->Placed(owner, frame);
    Place(dialog, owner, frame);
}

} // namespace platform

#include "DialogPlacement.moc"
