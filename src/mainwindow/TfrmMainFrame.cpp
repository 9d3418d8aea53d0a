// The main window's own frame: the skin under every control, the title strip by which the window is
// dragged, and the title-bar images (About, stay on top, minimise, close) with their hover pictures.
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

#include "mainwindow/FrameHitTest.h"
#include "mainwindow/TfrmAbout.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Artwork.h"
#include "ui_TfrmMain.h"

void TfrmMain::SetUpFrame() {
    // No frame of the desktop's: the skin is the frame.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Each picture is rendered once; the labels only show it.
    const QSize imageSize(frame::kImageSize, frame::kImageSize);
    ui->imgMain->setPixmap(
        platform::Artwork(QStringLiteral("skin/main.svg"), QSize(frame::kWindowWidth, frame::kWindowHeight)));
    const struct {
        QLabel* image;
        const char* picture;
    } images[] = {
        {ui->imgAbout, "titlebar/about.svg"}, {ui->imgAboutUp, "titlebar/about-hover.svg"},
        {ui->imgTop, "titlebar/top.svg"},     {ui->imgTopUp, "titlebar/top-on.svg"},
        {ui->imgMin, "titlebar/min.svg"},     {ui->imgMinUp, "titlebar/min-hover.svg"},
        {ui->imgClose, "titlebar/close.svg"}, {ui->imgCloseUp, "titlebar/close-hover.svg"},
    };
    for (const auto& i : images) {
        i.image->setPixmap(platform::Artwork(QLatin1String(i.picture), imageSize));
        i.image->installEventFilter(this);
    }
}

// Each hover picture lies on its base image (the stay-on-top pair is placed by its first click).
void TfrmMain::PlaceHoverImages() {
    ui->imgMinUp->move(ui->imgMin->pos());
    ui->imgCloseUp->move(ui->imgClose->pos());
    ui->imgAboutUp->move(ui->imgAbout->pos());
}

void TfrmMain::showEvent(QShowEvent* event) {
    // The pointer events of the native window pass the frame's hit test before any control sees them.
    if (QWindow* window = windowHandle(); window && window != m_frameWindow) {
        if (m_frameWindow)
            m_frameWindow->removeEventFilter(this);
        m_frameWindow = window;
        window->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

namespace {
void ShowHover(QLabel* base, QLabel* hover, bool over) {
    if (over) {
        hover->show();
        base->hide();
    } else {
        base->show();
        hover->hide();
    }
}
} // namespace

// What the pointer is on decides what a press does: on the caption (the title strip left of the images)
// it drags the window and no control sees it; anywhere else the hover pictures follow the pointer and
// the controls get the event as usual. Returns true when the frame took the event.
bool TfrmMain::WndProc(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();

    if (m_bCaptionPressed) {
        // The rest of a press on the caption: a drag the window follows itself, or the window manager's.
        if (m_dragOffset && type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            move(global - *m_dragOffset);
        if (mouse->buttons() == Qt::NoButton) {
            m_bCaptionPressed = false;
            m_dragOffset.reset();
        }
        if (type != QEvent::MouseMove || mouse->buttons() != Qt::NoButton)
            return true;
    }
    // While a control holds the pointer (a press that began on it), the pointer is the control's.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        mouse->buttons() != Qt::NoButton)
        return false;

    const QPoint p = mouse->position().toPoint();
    const frame::FrameHit hit = frame::FrameHitTest(p.x(), p.y());
    if (hit.caption) {
        if (type == QEvent::MouseButtonPress) {
            m_bCaptionPressed = true;
            // The window manager moves the window where it can (on X11 and Wayland alike); where it
            // will not, as with no window manager at all, the window follows the pointer itself.
            if (mouse->button() == Qt::LeftButton && !(m_frameWindow && m_frameWindow->startSystemMove()))
                m_dragOffset = global - pos();
        }
        return true;
    }
    ShowHover(ui->imgMin, ui->imgMinUp, hit.overMin);
    ShowHover(ui->imgClose, ui->imgCloseUp, hit.overClose);
    ShowHover(ui->imgAbout, ui->imgAboutUp, hit.overAbout);
    return false;
}

// A click on a title-bar image: the left button pressed and released on it.
bool TfrmMain::TitleImageClick(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* image = qobject_cast<QLabel*>(watched);
    if (!image || mouse->button() != Qt::LeftButton || !image->rect().contains(mouse->position().toPoint()))
        return false;
    if (image == ui->imgClose || image == ui->imgCloseUp)
        On_imgCloseClick();
    else if (image == ui->imgMin || image == ui->imgMinUp)
        On_imgMinClick();
    else if (image == ui->imgTop)
        On_imgTopClick();
    else if (image == ui->imgTopUp)
        On_imgTopUpClick();
    else if (image == ui->imgAbout || image == ui->imgAboutUp)
        On_imgAboutClick();
    else
        return false;
    return true;
}

void TfrmMain::On_imgMinClick() {
    showMinimized();
}

void TfrmMain::On_imgTopClick() {
    ui->imgTopUp->move(ui->imgTop->pos());
    ui->imgTopUp->show();
    ui->imgTop->hide();
    SetStayOnTop(true);
}

void TfrmMain::On_imgTopUpClick() {
    ui->imgTopUp->hide();
    ui->imgTop->show();
    SetStayOnTop(false);
}

void TfrmMain::SetStayOnTop(bool on) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    if (m_frameWindow) {
        // Told to the window system directly: the window stays shown, in its place and size.
        overrideWindowFlags(flags);
        m_frameWindow->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TfrmMain::On_imgAboutClick() {
    if (frmAbout)
        frmAbout->exec();
}
