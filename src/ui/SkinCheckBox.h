#pragma once

#include "ui/Palette.h"
#include "ui/SkinControl.h"

#include <QCheckBox>

namespace velmora {

// The toolkit check box: a standard check box in the client's colours and font. A click
// toggles it and arrives through the host like a click on any control.
class SkinCheckBox : public SkinControl {
    Q_OBJECT

public:
    SkinCheckBox(QWidget* parent, const QRect& geometry, const QString& caption,
                 const QColor& colour = Palette::Caption, const QString& fontName = QString(),
                 int size = 12);

    bool isChecked() const;
    void setChecked(bool checked);
    void setText(const QString& text) override;
    QString text() const override;
    void setTextColour(const QColor& colour) override;
    QCheckBox* checkBox() const { return box_; }

signals:
    void toggled(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCheckBox* box_;
};

}  // namespace velmora
