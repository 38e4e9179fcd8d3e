#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "ui/SkinControl.h"

#include <span>

namespace velmora {

class SkinLabel;

// Where a page puts one of its tiles, its caption and the value it stands for.
struct TilePlace {
    QPoint place;
    const char* caption;
    const char* value;
};

// One face value of a recharge page: a 96 × 36 frame with its caption inside. A click on the
// frame or on the caption chooses it. The frame is red and two pixels wide while the tile is
// marked, grey and one pixel wide otherwise.
class FaceValueTile : public SkinControl {
    Q_OBJECT
public:
    static constexpr QSize Size{96, 36};

    FaceValueTile(QWidget* parent, const QPoint& place, const QString& caption);

    void setMarked(bool marked);
    bool isMarked() const { return marked_; }
    SkinLabel* caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinLabel* caption_;
    bool marked_ = false;
};

// The tiles of one page, each with the value it stands for. Marking a value marks exactly its
// tile; a value that is no tile's leaves every tile unmarked.
class FaceValueTileGroup : public QObject {
    Q_OBJECT
public:
    explicit FaceValueTileGroup(QObject* parent) : QObject(parent) {}
    // A group of the tiles laid out on `page`, in order.
    FaceValueTileGroup(QWidget* page, std::span<const TilePlace> places);

    FaceValueTile* add(FaceValueTile* tile, const QString& value);
    void Mark(const QString& value);
    // The tile of a value, or null.
    FaceValueTile* tile(const QString& value) const;
    // The marked tile's value, or empty.
    QString markedValue() const;
    const std::vector<std::pair<FaceValueTile*, QString>>& tiles() const { return tiles_; }

signals:
    void chosen(const QString& value);

private:
    std::vector<std::pair<FaceValueTile*, QString>> tiles_;
};

}  // namespace velmora
