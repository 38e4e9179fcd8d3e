#pragma once

#include <QColor>
#include <QPushButton>

namespace velmora {

// A colour chooser: a button showing the colour as a swatch and its red, green and blue values;
// clicking it (or Space/Enter) opens the colour dialog to choose another.
class ColourPicker : public QPushButton {
    Q_OBJECT
public:
    ColourPicker(QWidget* parent, const QRect& geometry, const QColor& colour = Qt::black);

    QColor colour() const { return colour_; }
    // Shows `colour`; `colourChanged` follows when it differs from the shown one.
    void setColour(const QColor& colour);

signals:
    void colourChanged(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    QColor colour_;
};

}  // namespace velmora
