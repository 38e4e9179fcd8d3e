#pragma once

#include <QPushButton>

#include "ui/SkinStyle.h"

class QPainter;

namespace velmora {

// A push button of the skinned dialogs: the default button (the one Enter presses, which
// follows the focus) is filled blue, the others are outlined. Keeps everything a standard push
// button gives: focus, mnemonics, Enter and Space, screen-reader support.
class SkinDialogButton : public QPushButton {
    Q_OBJECT

public:
    enum class Look {
        Standard,
        CloseBox,  // the "×" in a dialog's title band
    };

    SkinDialogButton(const QString& caption, QWidget* parent,
                     const DialogButtonStyle& style = DialogButtonStyle(),
                     Look look = Look::Standard);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCloseBox(QPainter& painter);

    DialogButtonStyle style_;
    Look look_;
};

}  // namespace velmora
