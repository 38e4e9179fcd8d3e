#pragma once

#include "ui/SkinControl.h"
#include "ui/SkinStyle.h"

namespace velmora {

// A text that behaves as a link: pointing-hand cursor, underlined and in its hover colour while
// the pointer is over it; its clicks arrive like those of any control.
class SkinLinkLabel : public SkinControl {
    Q_OBJECT

public:
    SkinLinkLabel(QWidget* parent, const QRect& geometry, const QString& text, const QColor& colour,
                  const QColor& hoverColour = QColor(), const QString& fontName = QString(),
                  int size = 12);
    SkinLinkLabel(QWidget* parent, const QRect& geometry, const QString& text,
                  const LinkStyle& style);

    void setTextColour(const QColor& colour) override;
    void setHoverColour(const QColor& colour);
    void setAlignment(Qt::Alignment alignment);
    const LinkStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LinkStyle style_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace velmora
