#include "ui/Artwork.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>

#include <cmath>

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

qreal Sound(qreal ratio) {
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

bool SameRatio(qreal a, qreal b) {
    return qFuzzyCompare(a, b);
}

QImage Render(const QString& resource, const QSize& size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(SvgText(resource));
    if (renderer.isValid()) {
        QPainter painter(&image);
        // The whole image, in logical units: its pixel size is the logical size times the ratio,
        // rounded, so the picture fills it to the last pixel.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size()) / ratio));
    }
    return image;
}

QString SvgName(const QString& resource, const QSize& size) {
    return QStringLiteral("svg:") + resource + QLatin1Char('@') + QString::number(size.width()) +
           QLatin1Char('x') + QString::number(size.height());
}

PictureDrawing SvgDrawing(const QString& resource, const QSize& size) {
    return [resource, size](qreal ratio) { return Render(resource, size, ratio); };
}

QString KeyOf(const QString& name, qreal ratio) {
    return name + QLatin1Char('#') + QString::number(ratio, 'g', 6);
}

// Every picture kept, by name and ratio, with how to draw each name at another ratio and which
// name each kept image has. Images may be drawn on any thread.
struct KeptImages {
    QRecursiveMutex mutex;  // a drawing may itself ask for a shared picture
    QHash<QString, PictureDrawing> drawings;
    QHash<QString, QImage> images;
    QHash<qint64, QString> names;
};

KeptImages& Images() {
    static KeptImages kept;
    return kept;
}

// Pixmaps belong to the user-interface thread: kept apart, without a lock. A pixmap is converted
// from a picture drawn for it alone (taken over without a copy), so that its pixels are not kept
// twice.
struct KeptPixmaps {
    QHash<QString, QPixmap> pixmaps;
    QHash<qint64, QString> names;
};

KeptPixmaps& Pixmaps() {
    static KeptPixmaps kept;
    return kept;
}

PictureDrawing DrawingOf(const QString& name) {
    KeptImages& kept = Images();
    const QMutexLocker lock(&kept.mutex);
    return kept.drawings.value(name);
}

// The picture kept under the name at the ratio, drawn now if it is not yet (by `draw`, else by
// the drawing the name was first given).
QImage KeptImage(const QString& name, qreal ratio, const PictureDrawing& draw) {
    KeptImages& kept = Images();
    const QString key = KeyOf(name, ratio);
    const QMutexLocker lock(&kept.mutex);
    auto found = kept.images.constFind(key);
    if (found != kept.images.constEnd()) {
        return *found;
    }
    PictureDrawing drawing = kept.drawings.value(name);
    if (!drawing) {
        if (!draw) {
            return {};
        }
        drawing = draw;
        kept.drawings.insert(name, draw);
    }
    const QImage image = drawing(ratio);
    kept.images.insert(key, image);
    if (!image.isNull()) {
        kept.names.insert(image.cacheKey(), name);
    }
    return image;
}

QPixmap KeptPixmap(const QString& name, qreal ratio, const PictureDrawing& draw) {
    KeptPixmaps& kept = Pixmaps();
    const QString key = KeyOf(name, ratio);
    auto found = kept.pixmaps.constFind(key);
    if (found != kept.pixmaps.constEnd()) {
        return *found;
    }
    PictureDrawing drawing = DrawingOf(name);
    if (!drawing) {
        if (!draw) {
            return {};
        }
        drawing = draw;
        const QMutexLocker lock(&Images().mutex);
        Images().drawings.insert(name, draw);
    }
    const QPixmap pixmap = QPixmap::fromImage(drawing(ratio));
    kept.pixmaps.insert(key, pixmap);
    if (!pixmap.isNull()) {
        kept.names.insert(pixmap.cacheKey(), name);
    }
    return pixmap;
}

void Draw(QPainter& painter, const QRectF& target, const QImage& picture) {
    painter.drawImage(target, picture, QRectF(picture.rect()));
}

void Draw(QPainter& painter, const QRectF& target, const QPixmap& picture) {
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

template <typename Picture>
void Lay(QPainter& painter, const QRectF& target, const Picture& shown) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(target);
    const bool fits = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
                      toDevice.m22() > 0 && std::abs(onDevice.width() - shown.width()) < 1.0 &&
                      std::abs(onDevice.height() - shown.height()) < 1.0;
    painter.save();
    if (fits) {
        // One picture pixel on one device pixel: a corner between two device pixels would
        // spread every pixel over two, as smoothing would.
        const QRectF onPixels(QPointF(std::round(onDevice.left()), std::round(onDevice.top())),
                              QSizeF(shown.size()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Draw(painter, toDevice.inverted().mapRect(onPixels), shown);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Draw(painter, target, shown);
    }
    painter.restore();
}

// Before each paint of its label: the label's picture at the label's ratio.
class LabelRatio final : public QObject {
public:
    explicit LabelRatio(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            QPixmap held = label_->pixmap();
            if (FollowRatio(held, label_->devicePixelRatioF())) {
                label_->setPixmap(held);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* label_;
};

}  // namespace

qreal PaintRatio(const QPainter& painter) {
    const QTransform toDevice = painter.deviceTransform();
    if (painter.isActive() && toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
        qFuzzyCompare(toDevice.m11(), toDevice.m22())) {
        return toDevice.m11();
    }
    const QPaintDevice* device = painter.device();
    return device != nullptr ? Sound(device->devicePixelRatioF()) : 1.0;
}

qreal InitialRatio() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || app->thread() != QThread::currentThread()) {
        return 1.0;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? Sound(screen->devicePixelRatio()) : 1.0;
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
    const QPoint topLeft(qRound(logical.left() * ratio), qRound(logical.top() * ratio));
    const QPoint end(qRound((logical.left() + logical.width()) * ratio),
                     qRound((logical.top() + logical.height()) * ratio));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QImage SharedPicture(const QString& name, qreal ratio, const PictureDrawing& draw) {
    return KeptImage(name, Sound(ratio), draw);
}

QImage RenderArtworkImage(const QString& resource, const QSize& size) {
    return RenderArtworkImage(resource, size, InitialRatio());
}

QImage RenderArtworkImage(const QString& resource, const QSize& size, qreal ratio) {
    // Many controls draw the same stored picture at the same size (a pane's background, a side
    // button's plate): it is drawn once per ratio and its pixels shared by every copy (a painter
    // on a copy detaches it first, so no caller can change another's).
    return KeptImage(SvgName(resource, size), Sound(ratio), SvgDrawing(resource, size));
}

QImage DrawArtworkImage(const QString& resource, const QSize& size, qreal ratio) {
    return Render(resource, size, Sound(ratio));
}

QPixmap RenderArtwork(const QString& resource, const QSize& size) {
    return RenderArtwork(resource, size, InitialRatio());
}

QPixmap RenderArtwork(const QString& resource, const QSize& size, qreal ratio) {
    // Every control showing a picture at a size and ratio shares one pixmap.
    return KeptPixmap(SvgName(resource, size), Sound(ratio), SvgDrawing(resource, size));
}

QImage PictureForRatio(const QImage& picture, qreal ratio) {
    ratio = Sound(ratio);
    if (picture.isNull() || SameRatio(picture.devicePixelRatio(), ratio)) {
        return picture;
    }
    QString name;
    {
        KeptImages& kept = Images();
        const QMutexLocker lock(&kept.mutex);
        const auto found = kept.names.constFind(picture.cacheKey());
        if (found == kept.names.constEnd()) {
            return picture;
        }
        name = *found;
    }
    const QImage shown = KeptImage(name, ratio, {});
    return shown.isNull() ? picture : shown;
}

QPixmap PictureForRatio(const QPixmap& picture, qreal ratio) {
    ratio = Sound(ratio);
    if (picture.isNull() || SameRatio(picture.devicePixelRatio(), ratio)) {
        return picture;
    }
    const KeptPixmaps& kept = Pixmaps();
    const auto found = kept.names.constFind(picture.cacheKey());
    if (found == kept.names.constEnd()) {
        return picture;
    }
    const QPixmap shown = KeptPixmap(*found, ratio, {});
    return shown.isNull() ? picture : shown;
}

namespace {

template <typename Picture>
bool SwapForRatio(Picture& held, qreal ratio) {
    Picture shown = PictureForRatio(held, ratio);
    if (shown.cacheKey() == held.cacheKey()) {
        return false;
    }
    held = std::move(shown);
    return true;
}

}  // namespace

bool FollowRatio(QImage& held, qreal ratio) {
    return SwapForRatio(held, ratio);
}

bool FollowRatio(QPixmap& held, qreal ratio) {
    return SwapForRatio(held, ratio);
}

void DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty()) {
        return;
    }
    Lay(painter, target, PictureForRatio(picture, PaintRatio(painter)));
}

void DrawPicture(QPainter& painter, const QRectF& target, const QPixmap& picture) {
    if (picture.isNull() || target.isEmpty()) {
        return;
    }
    Lay(painter, target, PictureForRatio(picture, PaintRatio(painter)));
}

void FollowDeviceRatio(QLabel* label) {
    if (label != nullptr) {
        new LabelRatio(label);
    }
}

QByteArray DefaultAvatarPng() {
    static const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Picture bytes for the service, not for a screen: 100 × 100 pixels whatever the screen.
        RenderArtworkImage(QStringLiteral(":/client/default_avatar.svg"), QSize(100, 100), 1.0)
            .save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

}  // namespace velmora
