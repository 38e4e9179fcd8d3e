/*
 * Declares the label, whose LabelStyle holds every look setting. setTextColour is overridden so
 * that a colour set through the base class also reaches the style that paintEvent reads.
 */
#pragma once

#include "ui/SkinControl.h"
#include "ui/SkinStyle.h"

namespace velmora {

// A transparent text label. The colour's alpha is its opacity.
class SkinLabel : public SkinControl {
    Q_OBJECT

public:
    SkinLabel(QWidget* parent, const QRect& geometry, const QString& text, const QColor& colour,
              const QString& fontName = QString(), int size = 12);
    SkinLabel(QWidget* parent, const QRect& geometry, const QString& text, const LabelStyle& style);

    void setTextColour(const QColor& colour) override;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return style_.alignment; }
    void setBold(bool bold);
    bool isBold() const { return style_.bold; }
    void setWordWrap(bool wrap);
    void setFontFace(const QString& fontName, int size);
    void setTextEffect(TextEffect effect);
    const LabelStyle& style() const { return style_; }

    // The height follows the text wrapped at the label's present width, so it changes as the label
    // is resized.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;

    LabelStyle style_;
};

}  // namespace velmora
