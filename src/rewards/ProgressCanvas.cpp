/*
 * Draws a row of coloured text pieces left to right on one line. write and clear both reset the
 * accessible name to the joined text and schedule a repaint. Because the widget ignores the mouse,
 * clicks go to whatever lies under it.
 */
#include "rewards/ProgressCanvas.h"

#include <QPainter>

#include "ui/Palette.h"
#include "ui/SkinFont.h"

namespace velmora {

ProgressCanvas::ProgressCanvas(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
    setFont(SkinFont(Palette::SerifFace(), 12));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressCanvas::write(const QString& text, const QColor& colour) {
    pieces_.push_back({text, colour});
    setAccessibleName(this->text());
    update();
}

void ProgressCanvas::clear() {
    pieces_.clear();
    setAccessibleName(QString());
    update();
}

QString ProgressCanvas::text() const {
    QString all;
    for (const Piece& piece : pieces_) {
        all += piece.text;
    }
    return all;
}

void ProgressCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Centres the line vertically. For example, height 14, ascent 12 and descent 3 give (14 + 12 -
    // 3) / 2 = 11.
    const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    int x = 0;
    for (const Piece& piece : pieces_) {
        painter.setPen(piece.colour);
        painter.drawText(x, baseline, piece.text);
        // Moving the pen by each piece's width makes the pieces touch with no gap. Text past the
        // widget's right edge is clipped.
        x += metrics.horizontalAdvance(piece.text);
    }
}

}  // namespace velmora
