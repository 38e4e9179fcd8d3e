#include "ui/Artwork.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace velmora {

QImage RenderArtworkImage(const QString& resource, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

QByteArray DefaultAvatarPng() {
    static const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        RenderArtworkImage(QStringLiteral(":/client/default_avatar.svg"), QSize(100, 100))
            .save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

QPixmap RenderArtwork(const QString& resource, const QSize& size) {
    return QPixmap::fromImage(RenderArtworkImage(resource, size));
}

}  // namespace velmora
