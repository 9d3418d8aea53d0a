// The program's dialogs open with their window manager's frame centred over the window that owns them.
#pragma once

#include <QMargins>
#include <QPoint>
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

} // namespace platform
