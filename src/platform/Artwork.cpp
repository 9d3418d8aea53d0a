#include "platform/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// The resources live in a static library: reference them so the linker keeps them.
static void InitArtworkResources() {
    Q_INIT_RESOURCE(artwork);
}

namespace platform {

namespace {
QPixmap Render(QSvgRenderer& renderer, QSize size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

bool Load(QSvgRenderer& renderer, const QString& name) {
    static const bool initialised = (InitArtworkResources(), true);
    (void)initialised;
    return renderer.load(QStringLiteral(":/artwork/") + name);
}
} // namespace

QPixmap Artwork(const QString& name, QSize size) {
    // Each picture is rendered once per process, size and pixel ratio: a window made again takes the same
    // pixels.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key =
        QStringLiteral("zel-artwork/%1/%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer renderer;
    if (!Load(renderer, name))
        return QPixmap();
    pixmap = Render(renderer, size, ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon ProgramIcon() {
    QSvgRenderer renderer;
    QIcon icon;
    if (!Load(renderer, QStringLiteral("icons/zelbuilder.svg")))
        return icon;
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(Render(renderer, QSize(side, side), 1.0)); // sizes in device pixels
    return icon;
}

} // namespace platform
