#include "ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>

namespace forms {

namespace {

constexpr std::array<int, 8> DrawnSizes{16, 24, 32, 48, 64, 128, 160, 256};

QString drawnFile(int size) {
    return QStringLiteral(":/tarnwick/icons/tarnwick-%1.png").arg(size);
}

} // namespace

QIcon programIcon() {
    // One image drawn for each size keeps the small ones crisp instead of scaled down. Built
    // on each call: a static icon would outlive the application object that its pixmaps need.
    QIcon icon;
    for (const int size : DrawnSizes)
        icon.addFile(drawnFile(size), QSize(size, size));
    return icon;
}

QPixmap programPicture(QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize device = size * ratio;
    const int wanted = std::max(device.width(), device.height());
    // The smallest drawn size that needs no enlarging, else the largest there is.
    const auto drawn =
        std::find_if(DrawnSizes.begin(), DrawnSizes.end(), [wanted](int s) { return s >= wanted; });
    const QImage image(drawnFile(drawn == DrawnSizes.end() ? DrawnSizes.back() : *drawn));
    if (image.isNull() || device.isEmpty())
        return {};
    QPixmap picture =
        QPixmap::fromImage(image.size() == device ? image
                                                  : image.scaled(device, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace forms
