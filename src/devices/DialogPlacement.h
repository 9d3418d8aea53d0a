// The catalogues, the count dialogs and the About box open at the centre of the main window.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

// Where a window's client area of `clientSize` goes so that its frame, `frame` around the client area,
// stands centred on `centre`.
QPoint CentredClientPos(const QPoint& centre, const QSize& clientSize, const QMargins& frame);

// Places `dialog`, about to be shown, so that its frame stands centred over the main window's. A window
// manager's frame is known only once a window has been on the screen: until then the frame last seen
// around one of these dialogs stands in for it, and the dialog is placed again once its own is known,
// should that differ.
void CentreOnMainWindow(QWidget* dialog);
