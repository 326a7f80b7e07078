#pragma once

#include <QPixmap>
#include <QSize>

namespace tarvelo::gui {

// The program's picture (splash window and About box), drawn rather than shipped.
QPixmap splashPicture(const QSize& size);

} // namespace tarvelo::gui
