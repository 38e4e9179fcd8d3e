#include "recharge/FaceValueTile.h"

#include <QPainter>

#include "ui/SkinLabel.h"

namespace velmora {
namespace {

const QColor kMarkedFrame(255, 0, 0);
const QColor kPlainFrame(192, 192, 192);

}  // namespace

FaceValueTile::FaceValueTile(QWidget* parent, const QPoint& place, const QString& caption)
    : SkinControl(parent, QRect(place, Size)),
      caption_(new SkinLabel(this, QRect(8, 8, 81, 22), caption, QColor(96, 96, 96),
                             QStringLiteral("微软雅黑"), 14)) {
    caption_->setAlignment(Qt::AlignCenter);
    // A click on the caption is a click on the tile.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(caption);
    setAccessibleName(caption);
    setHandCursor(true);
}

void FaceValueTile::setMarked(bool marked) {
    if (marked_ != marked) {
        marked_ = marked;
        update();
    }
}

void FaceValueTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int width = marked_ ? 2 : 1;
    QPen pen(marked_ ? kMarkedFrame : kPlainFrame, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: inset it so that the whole width lies inside the tile.
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

FaceValueTileGroup::FaceValueTileGroup(QWidget* page, std::span<const TilePlace> places)
    : QObject(page) {
    for (const TilePlace& tile : places) {
        add(new FaceValueTile(page, tile.place, QString::fromUtf8(tile.caption)),
            QString::fromUtf8(tile.value));
    }
}

FaceValueTile* FaceValueTileGroup::add(FaceValueTile* tile, const QString& value) {
    tiles_.emplace_back(tile, value);
    connect(tile, &SkinControl::clicked, this, [this, value] { emit chosen(value); });
    // Also for a click that reaches the caption itself (a screen reader, a test tool).
    connect(tile->caption(), &SkinControl::clicked, this, [this, value] { emit chosen(value); });
    return tile;
}

void FaceValueTileGroup::Mark(const QString& value) {
    for (const auto& [tile, tileValue] : tiles_) {
        tile->setMarked(tileValue == value);
    }
}

FaceValueTile* FaceValueTileGroup::tile(const QString& value) const {
    for (const auto& [tile, tileValue] : tiles_) {
        if (tileValue == value) {
            return tile;
        }
    }
    return nullptr;
}

QString FaceValueTileGroup::markedValue() const {
    for (const auto& [tile, tileValue] : tiles_) {
        if (tile->isMarked()) {
            return tileValue;
        }
    }
    return {};
}

}  // namespace velmora
