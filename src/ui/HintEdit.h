#pragma once

#include <QLineEdit>

#include "ui/SkinStyle.h"

namespace velmora {

// The input box of every pane. While empty and unfocused it shows its hint in the hint colour
// as its text; focusing it empties it and switches to the typing colour; leaving it empty
// brings the hint back. A masked box hides the user's text but shows its hint in clear.
// A box that shows its hint, or whose text equals the hint, counts as empty.
class HintEdit : public QLineEdit {
    Q_OBJECT

public:
    HintEdit(QWidget* parent, const QRect& geometry, const QString& hint, bool masked = false,
             const EditStyle& style = EditStyle());

    bool showsHint() const { return hintShown_; }
    // The user's text; empty while the hint shows.
    QString value() const;
    bool isEmptyOrHint() const;
    // Sets the user's text; an empty value on an unfocused box shows the hint.
    void setValue(const QString& value);
    // Empties the box: the hint shows unless the box has the focus.
    void clearToHint();
    // Leaves the hint for an empty box in the typing colour, as focusing the box does.
    void beginTyping();

    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    bool isMasked() const { return masked_; }
    void setMasked(bool masked);
    // Frame colours without and with the focus; an invalid colour draws no frame.
    void setFrameColours(const QColor& normal, const QColor& focused);
    // The limit applies to the user's text only, so a long hint is never cut.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showHint();
    void startTyping(const QString& text);
    void applyLook();

    QString hint_;
    bool masked_;
    bool hintShown_ = false;
    int maxLength_ = 32767;
    EditStyle style_;
};

}  // namespace velmora
