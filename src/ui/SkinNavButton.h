#pragma once

#include "ui/SkinControl.h"
#include "ui/SkinStyle.h"

namespace velmora {

// A navigation button: icon and caption over a soft translucent plate that shows while the
// button is hovered or selected. The caption takes the style's selected or normal colour and
// size as the selection changes; setTextColour sets one colour for both states.
class SkinNavButton : public SkinControl {
    Q_OBJECT

public:
    SkinNavButton(QWidget* parent, const QRect& geometry, const QString& caption,
                  const NavButtonStyle& style = NavButtonStyle::TopBar());

    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setIconLayout(int layout);
    int iconLayout() const { return style_.iconLayout; }
    void setTextColour(const QColor& colour) override;
    void setTextEffect(TextEffect effect);
    // The caption colour and size for the current selection state.
    QColor captionColour() const;
    int captionPixelSize() const;
    const NavButtonStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavButtonStyle style_;
    bool selected_ = false;
};

}  // namespace velmora
