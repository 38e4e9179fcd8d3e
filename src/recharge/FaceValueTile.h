#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "ui/SkinControl.h"

#include <span>

namespace velmora {

class FaceValueTileGroup;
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
    void setGroup(FaceValueTileGroup* group) { group_ = group; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Inside the frame, which shows the mark.
    QRect focusRingRect() const override { return rect().adjusted(3, 3, -3, -3); }

private:
    SkinLabel* caption_;
    FaceValueTileGroup* group_ = nullptr;
    bool marked_ = false;
};

// The tiles of one page, each with the value it stands for. Marking a value marks exactly its
// tile; a value that is no tile's leaves every tile unmarked. From the keyboard the group is one
// stop, as option buttons are: Tab reaches the marked tile (the first while none is marked), the
// arrows move the choice to the previous or next tile, and typing the digits of a caption
// ("5", "0" for 50元) chooses that tile.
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

    // The keys of a tile that has the focus: whether the group used the key.
    bool HandleKey(FaceValueTile* from, const QKeyEvent& key);

signals:
    void chosen(const QString& value);

private:
    // Chooses a tile from the keyboard: the focus moves to it and it is chosen as on a click.
    void ChooseByKey(FaceValueTile* tile);
    // Only the marked tile (the first while none is) is a Tab stop.
    void UpdateTabStop();

    std::vector<std::pair<FaceValueTile*, QString>> tiles_;
    QString typed_;
    qint64 typedAt_ = 0;
};

}  // namespace velmora
