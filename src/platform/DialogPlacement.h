// Where the program's windows open: the dialogs with their window manager's frame centred over the window
// that owns them, the main window and the boxes shown before it on the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where a window's client area of `clientSize` goes so that its frame, `frame` around the client area,
// stands centred on `centre`.
QPoint CentredClientPos(const QPoint& centre, const QSize& clientSize, const QMargins& frame);

// Places `dialog`, about to be shown, so that its frame stands centred over `owner`'s; nothing happens
// without an owner. The frame is the one the window manager last stated for this dialog, else for another
// of the program's dialogs, else none. On X11 the manager states a window's frame in the window's
// _NET_FRAME_EXTENTS once it has framed it; when that frame differs from the one the dialog was placed
// with, the dialog is placed again with it, once. Later statements while it is open do not move it.
void CentreOver(QWidget* dialog, const QWidget* owner);

// Where a window of `size` goes on a screen whose free area is `available`: centred where it fits. Along
// a side where it is larger than the area it starts at the area's edge, so its top-left corner, where a
// window has its title strip, is always on the screen.
QPoint OnScreenPos(const QSize& size, const QRect& available);

// Places the top-level `window` by OnScreenPos in the free area of its screen (else the primary screen).
void PlaceOnScreen(QWidget* window);

} // namespace platform
