#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace velmora {

// A small canvas that writes pieces of text one after the other on one line, each in its own
// colour (a count in orange followed by " / 999" in grey).
class ProgressCanvas : public QWidget {
    Q_OBJECT
public:
    struct Piece {
        QString text;
        QColor colour;
    };

    ProgressCanvas(QWidget* parent, const QRect& geometry);

    void write(const QString& text, const QColor& colour);
    void clear();

    const std::vector<Piece>& pieces() const { return pieces_; }
    // All pieces' text together.
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Piece> pieces_;
};

}  // namespace velmora
