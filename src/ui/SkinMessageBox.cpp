/*
 * Builds a frameless modal message box. The constructor creates the answer buttons, close box,
 * text label and optional icon, sizes them in layOut, and centres the box on its owner's window or
 * a screen. Each answer button ends the dialog with its own result through done, while rejecting
 * gives Cancel. The alert sound plays once, on the first show, through a process-wide hook or the
 * system beep. ShowSkinMessageBox wraps building and the modal run into one call.
 */
#include "ui/SkinMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/Accessibility.h"
#include "ui/Artwork.h"
#include "ui/Palette.h"
#include "ui/SkinDialogButton.h"
#include "ui/SkinFont.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/WindowDrag.h"

namespace velmora {

namespace {

// Layout metrics in pixels. The title and button bands have fixed heights, and the width is kept
// between MinWidth and MaxWidth.
constexpr int TitleHeight = 34;
constexpr int ButtonBandHeight = 54;
constexpr int Padding = 22;
constexpr int IconSize = 36;
constexpr int IconGap = 14;
constexpr int MinWidth = 320;
constexpr int MaxWidth = 480;

// A function-local static, so the hook exists on first use and is shared by every box in the
// process.
SkinMessageBox::AlertSound& AlertSoundHook() {
    static SkinMessageBox::AlertSound sound;
    return sound;
}

// Any icon number without a resource gives an empty string, which the constructor turns into
// MessageIcon::None.
QString IconResource(int icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QStringLiteral(":/velmora/ui/error.svg");
        case MessageIcon::Question:
            return QStringLiteral(":/velmora/ui/question.svg");
        case MessageIcon::Warning:
            return QStringLiteral(":/velmora/ui/warning.svg");
        case MessageIcon::Information:
            return QStringLiteral(":/velmora/ui/information.svg");
        case MessageIcon::Success:
            return QStringLiteral(":/velmora/ui/success.svg");
        default:
            return QString();
    }
}

// What a screen reader says for the icon.
QString IconName(int icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QStringLiteral("错误");
        case MessageIcon::Question:
            return QStringLiteral("询问");
        case MessageIcon::Warning:
            return QStringLiteral("警告");
        case MessageIcon::Information:
            return QStringLiteral("信息");
        case MessageIcon::Success:
            return QStringLiteral("成功");
        default:
            return QString();
    }
}

}  // namespace

// Unknown icon numbers become None, so later checks only compare against None. An empty title
// falls back to a default caption.
SkinMessageBox::SkinMessageBox(QWidget* owner, const QString& text, int buttons,
                               const QString& title, int icon, bool focusLeft,
                               const MessageBoxStyle& style)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      text_(text),
      title_(title.isEmpty() ? QStringLiteral("提示：") : title),
      icon_(IconResource(icon).isEmpty() ? MessageIcon::None : icon),
      style_(style),
      owner_(owner) {
    InstallSkinAccessibility();
    setModal(true);
    setWindowTitle(title_);
    setFont(SkinFont(style_.fontFamily, style_.pixelSize));

    // Captions from left to right: the sets name them from the right ("取消" then "确认"; "否"
    // then "是"), so the answer that does nothing sits rightmost and has the focus by default.
    // The box's texts are shown exactly, with Windows line ends read as plain ones.
    switch (buttons) {
        case MessageButtons::CancelOk:
            addButton(QStringLiteral("确认"), MessageResult::Ok);
            addButton(QStringLiteral("取消"), MessageResult::Cancel);
            break;
        case MessageButtons::NoYes:
            addButton(QStringLiteral("是(&Y)"), MessageResult::Yes);
            addButton(QStringLiteral("否(&N)"), MessageResult::No);
            break;
        default:
            addButton(QStringLiteral("确认"), MessageResult::Ok);
            break;
    }
    // Every branch above adds at least one button, so front and back are always valid; with a
    // single button both pick it.
    focusButton_ = focusLeft ? buttons_.front() : buttons_.back();
    focusButton_->setDefault(true);
    focusButton_->setFocus();

    auto* close = new SkinDialogButton(QString(), this, DialogButtonStyle(),
                                       SkinDialogButton::Look::CloseBox);
    close->setAccessibleName(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &SkinMessageBox::reject);
    closeBox_ = close;

    LabelStyle textStyle;
    textStyle.colour = style_.text;
    textStyle.fontFamily = style_.fontFamily;
    textStyle.pixelSize = style_.pixelSize;
    textStyle.wordWrap = true;
    textStyle.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString shown = text_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);  // a closing line break would only leave an empty line
    }
    // The label starts with an empty rectangle; layOut gives it its real place once the text is
    // known.
    textLabel_ = new SkinLabel(this, QRect(), shown, textStyle);
    if (icon_ != MessageIcon::None) {
        iconImage_ = new SkinImage(this, QRect(), iconPixmap(icon_, IconSize));
        iconImage_->setAccessibleName(IconName(icon_));
    }
    // layOut needs the buttons, label and icon to exist, and centreOnOwner needs the fixed size
    // layOut sets, so this order is required.
    layOut();
    // Without a system frame the title band is what moves the box.
    WindowDrag::ByTopBand(this, TitleHeight);
    centreOnOwner();
}

void SkinMessageBox::addButton(const QString& caption, int result) {
    auto* button = new SkinDialogButton(caption, this);
    // The result is captured by value, so each button ends the dialog with its own answer.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_.push_back(button);
    results_.push_back(result);
}

// A button not in the list, null included, counts as Cancel. buttons_ and results_ stay the same
// length because addButton pushes to both.
int SkinMessageBox::resultOf(const QPushButton* button) const {
    const auto at = buttons_.indexOf(const_cast<QPushButton*>(button));
    return at < 0 ? MessageResult::Cancel : results_[at];
}

void SkinMessageBox::layOut() {
    const QFontMetrics metrics(SkinFont(style_.fontFamily, style_.pixelSize));
    const QFontMetrics titleMetrics(SkinFont(style_.fontFamily, style_.pixelSize, true));
    const int iconSpace = icon_ != MessageIcon::None ? IconSize + IconGap : 0;
    const QString shown = textLabel_->text();

    // Wide enough for the longest line and the title, within limits; long text wraps.
    int widest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    int buttonsWidth = 0;
    for (QPushButton* b : buttons_) {
        buttonsWidth += b->sizeHint().width() + 10;
    }
    // For example, a 500-pixel line with an icon wants 500 + 50 + 44 + 8 = 602 pixels; MaxWidth
    // cuts this to 480, leaving 480 - 44 - 50 = 386 for the wrapped text.
    int width = std::max({widest + iconSpace + 2 * Padding + 8, MinWidth,
                          titleMetrics.horizontalAdvance(title_) + 70, buttonsWidth + 32});
    width = std::min(width, MaxWidth);
    const int textWidth = width - 2 * Padding - iconSpace;
    // The very tall box only lets the measurement run; the height it returns is that of the text
    // wrapped at textWidth.
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, shown).height();
    // The body is at least as tall as the icon, so a one-line message still leaves room for the
    // 36-pixel icon.
    const int bodyHeight = std::max(textHeight, IconSize) + 2 * Padding;
    const int height = TitleHeight + bodyHeight + ButtonBandHeight;
    setFixedSize(width, height);

    const int bodyTop = TitleHeight + Padding;
    const int contentHeight = bodyHeight - 2 * Padding;
    if (iconImage_) {
        iconImage_->setGeometry(Padding, bodyTop + (contentHeight - IconSize) / 2, IconSize,
                                IconSize);
    }
    textLabel_->setGeometry(Padding + iconSpace, bodyTop, textWidth, contentHeight);

    // Buttons are placed right to left from 16 pixels inside the right edge, so the last one added
    // sits rightmost, with 10-pixel gaps.
    int right = width - 16;
    // Centres a 30-pixel row in the 54-pixel band: top = height - 54 + 12.
    const int buttonTop = height - ButtonBandHeight + (ButtonBandHeight - 30) / 2;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        const QSize size = (*it)->sizeHint();
        (*it)->setGeometry(right - size.width(), buttonTop, size.width(), size.height());
        right -= size.width() + 10;
    }
    // The 30-pixel close box sits 2 pixels from the right edge, vertically centred in the 34-pixel
    // title band.
    closeBox_->setGeometry(width - 2 - 30, (TitleHeight - 30) / 2, 30, 30);
}

void SkinMessageBox::centreOnOwner() {
    QWidget* anchor = owner_ ? owner_->window() : nullptr;
    QRect area;
    // A visible owner window centres the box over its frame. Otherwise the box uses the owner's
    // screen, or the primary screen when there is no owner. With no screen, the area stays empty.
    if (anchor && anchor->isVisible()) {
        area = anchor->frameGeometry();
    } else if (QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    CentreWindowOn(this, area);
}

int SkinMessageBox::run() {
    return exec();
}

bool SkinMessageBox::iconHasSound(int icon) {
    return icon == MessageIcon::Error || icon == MessageIcon::Question ||
           icon == MessageIcon::Warning || icon == MessageIcon::Information;
}

void SkinMessageBox::setAlertSound(AlertSound sound) {
    AlertSoundHook() = std::move(sound);
}

QPixmap SkinMessageBox::iconPixmap(int icon, int size) {
    const QString resource = IconResource(icon);
    if (resource.isEmpty()) {
        return QPixmap();
    }
    // Shared, and drawn again at the ratio of the box that shows it.
    return RenderArtwork(resource, QSize(size, size));
}

// Escape and the close box both end here, so dismissing the box always answers Cancel.
void SkinMessageBox::reject() {
    done(MessageResult::Cancel);
}

void SkinMessageBox::keyPressEvent(QKeyEvent* event) {
    // As with the desktop's message boxes, the underlined letter alone answers.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // The letter after the first ampersand is compared case-insensitively, so y and Y both
        // press the button captioned with &Y.
        for (QPushButton* button : buttons_) {
            const QString caption = button->text();
            const auto amp = caption.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < caption.size() && !event->text().isEmpty() &&
                event->text().compare(caption.mid(amp + 1, 1), Qt::CaseInsensitive) == 0) {
                button->click();
                return;
            }
        }
    }
    // Unmatched keys reach QDialog, which presses the default button on Enter and calls reject on
    // Escape.
    QDialog::keyPressEvent(event);
}

void SkinMessageBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), style_.body);
    p.fillRect(QRect(0, 0, width(), TitleHeight), style_.titleBand);
    const QRect band(0, height() - ButtonBandHeight, width(), ButtonBandHeight);
    p.fillRect(band, style_.buttonBand);
    p.setPen(Palette::BandLine);
    p.drawLine(band.topLeft(), band.topRight());
    p.setPen(style_.titleText);
    p.setFont(SkinFont(style_.fontFamily, style_.pixelSize, true));
    // The title's rectangle stops 46 pixels short of the right edge, keeping the text clear of the
    // close box.
    p.drawText(QRect(14, 0, width() - 60, TitleHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
    p.setPen(style_.border);
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so its right and bottom lines fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SkinMessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // sounded_ limits the sound to the first show, even if the box is hidden and shown again.
    if (!sounded_) {
        sounded_ = true;
        if (iconHasSound(icon_)) {
            if (AlertSoundHook()) {
                AlertSoundHook()(icon_);
            } else {
                QApplication::beep();
            }
        }
    }
    // Focus is set again on every show, so the chosen default answer has it once the box is
    // visible.
    focusButton_->setFocus();
}

int ShowSkinMessageBox(QWidget* owner, const QString& text, int buttons, const QString& title,
                       int icon, bool focusLeft) {
    SkinMessageBox box(owner, text, buttons, title, icon, focusLeft);
    return box.run();
}

}  // namespace velmora
