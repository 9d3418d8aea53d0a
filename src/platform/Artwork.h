// The program's artwork (the skin, the title-bar images, the program's icon): SVG sources compiled into
// the program, each rendered once for the screen's pixel ratio and kept for the life of the process.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// The picture of the artwork `name` (a path under resources/, e.g. "titlebar/close.svg") at `size`
// device-independent pixels. A name that is not in the program gives a null pixmap.
QPixmap Artwork(const QString& name, QSize size);

// The program's icon at the sizes a desktop asks for; the same picture as the installed icon.
QIcon ProgramIcon();

} // namespace platform
