#include "ui/Artwork.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include "protocol/Version.h"

namespace velmora {
namespace {

// A stored picture's text, showing the program's version where it says @VERSION@ (the main
// window's foot), so that the version is written in one place only.
QByteArray SvgText(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().replace(
        "@VERSION@",
        QByteArray(ClientVersion.data(), static_cast<qsizetype>(ClientVersion.size())));
}

QImage Render(const QString& resource, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(SvgText(resource));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

QString KeyOf(const QString& resource, const QSize& size) {
    return resource + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
           QString::number(size.height());
}

}  // namespace

QImage RenderArtworkImage(const QString& resource, const QSize& size) {
    // Many controls draw the same stored picture at the same size (a pane's background, a side
    // button's plate): it is drawn once and its pixels shared by every copy (a painter on a copy
    // detaches it first, so no caller can change another's).
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    const QString key = KeyOf(resource, size);
    const QMutexLocker lock(&mutex);
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd()) {
        found = drawn.insert(key, Render(resource, size));
    }
    return *found;
}

QImage DrawArtworkImage(const QString& resource, const QSize& size) {
    return Render(resource, size);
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
    // Pixmaps belong to the GUI thread. Every control showing a picture at a size shares one
    // pixmap; it is converted from a picture drawn for it alone (taken over without a copy), so
    // that its pixels are not kept twice.
    static QHash<QString, QPixmap> shown;
    const QString key = KeyOf(resource, size);
    auto found = shown.constFind(key);
    if (found == shown.constEnd()) {
        found = shown.insert(key, QPixmap::fromImage(Render(resource, size)));
    }
    return *found;
}

}  // namespace velmora
