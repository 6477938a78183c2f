// The program's icon, for every window of the application and of the component library.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace forms {

QIcon programIcon();

// The program's picture at one size, as a window's logo shows it: read from the one drawn size
// that suits (not all of them, as the icon would), scaled smoothly for the screen.
QPixmap programPicture(QSize size);

} // namespace forms
