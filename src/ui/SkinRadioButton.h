#pragma once

#include "ui/Palette.h"
#include "ui/SkinControl.h"

#include <QRadioButton>

namespace velmora {

// The toolkit option button: a standard radio button in the client's colours and font. Option
// buttons on the same parent exclude each other; a click arrives through the host.
class SkinRadioButton : public SkinControl {
    Q_OBJECT

public:
    SkinRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                    const QColor& colour = Palette::Caption, const QString& fontName = QString(),
                    int size = 12);

    bool isChecked() const;
    void setChecked(bool checked);
    void setText(const QString& text) override;
    QString text() const override;
    void setTextColour(const QColor& colour) override;
    void setBold(bool bold);
    bool isBold() const;
    QRadioButton* radioButton() const { return button_; }

signals:
    void toggled(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRadioButton* button_;
};

}  // namespace velmora
