/*
 * Draws the clickable face-value tiles of the recharge pages and groups them, so that a page hears
 * one chosen signal carrying the tile's value. Each tile holds a pointer back to its group and
 * hands its key presses to it. The group keeps the tiles in layout order with their values, moves
 * the mark, keeps a single tile as the Tab stop, and turns arrow keys and typed digits into
 * choices. A keyboard choice goes through the tile's activation, so it ends in the same chosen
 * signal as a click.
 */
#include "recharge/FaceValueTile.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPainter>

#include "ui/Palette.h"
#include "ui/SkinLabel.h"

namespace velmora {
namespace {

// Digits typed within this time of each other make one value ("1", "0", "0" for 100).
constexpr qint64 kTypingPauseMs = 1000;

// The number a caption starts with ("50元" gives "50", "1G" gives "1").
QString LeadingDigits(const QString& caption) {
    // The loop stops at the first non-digit, so a caption that does not start with a digit gives
    // an empty string.
    QString digits;
    for (const QChar c : caption) {
        if (!c.isDigit()) {
            break;
        }
        digits += c;
    }
    return digits;
}

}  // namespace

FaceValueTile::FaceValueTile(QWidget* parent, const QPoint& place, const QString& caption)
    : SkinControl(parent, QRect(place, Size)),
      caption_(new SkinLabel(this, QRect(8, 8, 81, 22), caption, Palette::Caption, Palette::Face(),
                             14)) {
    caption_->setAlignment(Qt::AlignCenter);
    // A click on the caption is a click on the tile.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(caption);
    setAccessibleName(caption);
    setHandCursor(true);
}

void FaceValueTile::setMarked(bool marked) {
    // The tile repaints only when the state actually changes.
    if (marked_ != marked) {
        marked_ = marked;
        update();
    }
}

void FaceValueTile::keyPressEvent(QKeyEvent* event) {
    // Keys the group does not use fall through to SkinControl's own handling.
    if (group_ != nullptr && group_->HandleKey(this, *event)) {
        event->accept();
        return;
    }
    SkinControl::keyPressEvent(event);
}

void FaceValueTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::Surface);
    // A marked frame is 2 px wide and inset by 1.0. An unmarked frame is 1 px wide and inset by
    // 0.5, which puts the line on the pixel centres of the edge.
    const int width = marked_ ? 2 : 1;
    QPen pen(marked_ ? Palette::Outgoing : Palette::BoxFrame, width);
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
    tile->setGroup(this);
    // Each add recomputes the Tab stop, so while nothing is marked the first tile stays the only
    // stop as more tiles arrive.
    UpdateTabStop();
    // The value is captured by copy, so each connection emits the value of its own tile.
    connect(tile, &SkinControl::clicked, this, [this, value] { emit chosen(value); });
    // Also for a click that reaches the caption itself (a screen reader, a test tool).
    connect(tile->caption(), &SkinControl::clicked, this, [this, value] { emit chosen(value); });
    return tile;
}

void FaceValueTileGroup::Mark(const QString& value) {
    for (const auto& [tile, tileValue] : tiles_) {
        tile->setMarked(tileValue == value);
    }
    // A value that belongs to no tile unmarks them all, and the Tab stop then falls back to the
    // first tile.
    UpdateTabStop();
}

void FaceValueTileGroup::UpdateTabStop() {
    FaceValueTile* stop = nullptr;
    for (const auto& [tile, tileValue] : tiles_) {
        if (tile->isMarked()) {
            stop = tile;
            break;
        }
    }
    // The first marked tile in layout order wins; an empty group has no stop.
    if (stop == nullptr && !tiles_.empty()) {
        stop = tiles_.front().first;
    }
    for (const auto& [tile, tileValue] : tiles_) {
        tile->setKeyboardFocusable(tile == stop);
    }
}

void FaceValueTileGroup::ChooseByKey(FaceValueTile* tile) {
    tile->setFocus(Qt::TabFocusReason);
    tile->activate();
}

bool FaceValueTileGroup::HandleKey(FaceValueTile* from, const QKeyEvent& key) {
    // The keypad flag is masked out so keypad arrows and digits count. Any other modifier, such as
    // Shift or Ctrl, leaves the key to the tile.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier || tiles_.empty()) {
        return false;
    }
    qsizetype at = 0;
    while (at < static_cast<qsizetype>(tiles_.size()) &&
           tiles_[static_cast<std::size_t>(at)].first != from) {
        ++at;
    }
    const auto size = static_cast<qsizetype>(tiles_.size());
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // The index wraps around. With 9 tiles, Left from index 0 goes to (0 - 1 + 9) % 9 = 8,
            // the last tile, and Right from 8 goes to (8 + 1) % 9 = 0.
            ChooseByKey(tiles_[static_cast<std::size_t>((at - 1 + size) % size)].first);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            ChooseByKey(tiles_[static_cast<std::size_t>((at + 1) % size)].first);
            return true;
        default:
            break;
    }
    const QString text = key.text();
    if (text.size() != 1 || !text.at(0).isDigit()) {
        return false;
    }
    const qint64 now = QDeadlineTimer::current().deadline();
    // A pause of more than 1000 ms since the previous digit starts a new value. typedAt_ starts at
    // 0, so the first digit always starts fresh.
    if (now - typedAt_ > kTypingPauseMs) {
        typed_.clear();
    }
    typedAt_ = now;
    // Digits that begin no caption start a new value.
    const auto begins = [this](const QString& digits) {
        for (const auto& [tile, tileValue] : tiles_) {
            if (LeadingDigits(tile->text()).startsWith(digits)) {
                return true;
            }
        }
        return false;
    };
    // With the data tiles, typing "1" matches "1G" exactly and chooses it. A following "0" makes
    // "10", which chooses 10M. Typing "5" then "3" gives "53", which begins no caption, so typed_
    // restarts as "3".
    typed_ += text;
    if (!begins(typed_)) {
        typed_ = text;
    }
    for (const auto& [tile, tileValue] : tiles_) {
        if (LeadingDigits(tile->text()) == typed_) {
            // The focused tile is not chosen again if it is already marked, so a repeated matching
            // digit emits no second chosen signal.
            if (tile != from || !tile->isMarked()) {
                ChooseByKey(tile);
            }
            break;
        }
    }
    // Every digit is consumed, even one that matches no tile.
    return true;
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
