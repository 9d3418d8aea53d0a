#include "devices/DialogPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include "mainwindow/TfrmMain.h"

namespace {

// The frame the window manager put around the last of these dialogs it framed. A window's own frame is
// forgotten while it is off the screen, and one manager frames all these dialogs alike.
QMargins& LastKnownFrame() {
    static QMargins frame;
    return frame;
}

void Place(QWidget* dialog, const QMargins& frame) {
    const QPoint client = CentredClientPos(frmMain->frameGeometry().center(), dialog->size(), frame);
    // The client area's place, with the frame reckoned here: where the position would include a frame
    // not yet known, the frame would go to the place meant for the client area.
    dialog->setGeometry(QRect(client, dialog->size()));
}

// Watches one dialog from its placement until the window manager has framed it, and places it again when
// the frame turns out to be another than the one it was placed with. The frame is known once the window is
// on the screen (its first expose); the client area does not move when it is framed, so the dialog itself
// hears nothing of it.
class FrameWatch : public QObject {
    Q_OBJECT

public:
    explicit FrameWatch(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

    void Placed(const QMargins& frame) {
        m_frame = frame;
        m_waiting = true;
        QWindow* window = m_dialog->windowHandle();
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            if (m_window)
                m_window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && m_waiting) {
            if (event->type() == QEvent::Hide) {
                m_waiting = false;
            } else if (event->type() == QEvent::Expose || event->type() == QEvent::Move) {
                const QMargins frame = m_window->frameMargins();
                if (m_dialog->isVisible() && !frame.isNull()) {
                    m_waiting = false;
                    LastKnownFrame() = frame;
                    if (frame != m_frame && frmMain)
                        Place(m_dialog, frame);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_dialog;
    QPointer<QWindow> m_window;
    QMargins m_frame;
    bool m_waiting = false;
};

} // namespace

QPoint CentredClientPos(const QPoint& centre, const QSize& clientSize, const QMargins& frame) {
    const QSize frameSize = clientSize.grownBy(frame);
    const QPoint frameTopLeft = centre - QRect(QPoint(0, 0), frameSize).center();
    return frameTopLeft + QPoint(frame.left(), frame.top());
}

void CentreOnMainWindow(QWidget* dialog) {
    if (!frmMain || frmMain == dialog)
        return;
    auto* watch = dialog->findChild<FrameWatch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new FrameWatch(dialog);
    const QMargins frame = LastKnownFrame();
    watch->Placed(frame);
    Place(dialog, frame);
}

#include "DialogPlacement.moc"
