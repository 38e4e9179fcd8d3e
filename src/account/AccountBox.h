#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "ui/Palette.h"

namespace velmora {

class HintEdit;

// An input box of the account panes: a frame with an icon at its left and a hint box inside.
// The frame's border is grey while the box has no focus and pink while it has it. A locked box
// (a mobile number waiting for its SMS code) is disabled, greyed and shows its second icon.
class AccountBox : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor FrameColour = Palette::BoxFrame;
    static constexpr QColor FocusedFrameColour = Palette::FocusedFrame;
    static constexpr QColor LockedFill = Palette::LockedFill;

    // `icon` and `lockedIcon` are pictures stored in the program (SVG); `pixelSize` is the
    // typing font's size.
    AccountBox(QWidget* parent, const QRect& frame, const QString& hint, const QString& icon,
               bool masked = false, int pixelSize = 14);

    HintEdit* edit() const { return edit_; }

    void setLockedIcon(const QString& icon);
    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

    // What the frame shows now (for its tests and screen checks).
    QColor frameColour() const;
    QColor fillColour() const;
    QPixmap currentIcon() const { return locked_ ? lockedIcon_ : icon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HintEdit* edit_ = nullptr;
    QPixmap icon_;
    QPixmap lockedIcon_;
    bool locked_ = false;
};

}  // namespace velmora
