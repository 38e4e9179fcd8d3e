#pragma once

#include <QByteArray>

#include "ui/SkinControl.h"

namespace velmora {

// A picture on a background colour. A disabled image delivers no clicks.
class SkinImage : public SkinControl {
    Q_OBJECT

public:
    enum class Fit {
        Scale,    // scaled to fit inside, proportions kept, centred
        Stretch,  // stretched over the whole control
        Actual,   // drawn at its own size, centred
    };

    SkinImage(QWidget* parent, const QRect& geometry, const QPixmap& pixmap = QPixmap(),
              const QColor& background = QColor());

    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return pixmap_; }
    // Picture bytes in any format Qt reads (PNG, JPEG, GIF, BMP); unreadable bytes show just the
    // background. Returns whether the bytes were read.
    bool setImage(const QByteArray& bytes, const QColor& background = QColor());
    void setBackground(const QColor& background);
    QColor background() const { return background_; }
    void setFit(Fit fit);
    Fit fit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    QColor background_;
    Fit fit_ = Fit::Scale;
};

}  // namespace velmora
