#pragma once

#include "ui/SkinControl.h"
#include "ui/SkinStyle.h"

namespace velmora {

// A flat panel: the first colour fills it at the given opacity, the second draws its one-pixel
// border.
class SkinPanel : public SkinControl {
    Q_OBJECT

public:
    SkinPanel(QWidget* parent, const QRect& geometry, const QColor& first, const QColor& second,
              int alpha = 255);
    SkinPanel(QWidget* parent, const QRect& geometry, const PanelStyle& style);

    void setColours(const QColor& first, const QColor& second, int alpha = 255);
    const PanelStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelStyle style_;
};

}  // namespace velmora
