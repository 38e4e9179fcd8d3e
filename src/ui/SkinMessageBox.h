#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <functional>

#include "ui/SkinStyle.h"

class QPushButton;

namespace velmora {

class SkinLabel;
class SkinImage;

namespace MessageButtons {
inline constexpr int Ok = 0;        // "确认"
inline constexpr int CancelOk = 1;  // "取消", "确认"
inline constexpr int NoYes = 4;     // "否(&N)", "是(&Y)"
}  // namespace MessageButtons

namespace MessageIcon {
inline constexpr int None = 0;
inline constexpr int Error = 16;
inline constexpr int Question = 32;
inline constexpr int Warning = 48;
inline constexpr int Information = 64;
inline constexpr int Success = 128;  // a green tick
}  // namespace MessageIcon

namespace MessageResult {
inline constexpr int Ok = 0;
inline constexpr int Cancel = 1;  // also Escape and the close box
inline constexpr int Yes = 5;
inline constexpr int No = 6;
}  // namespace MessageResult

// The client's own message box: a modal dialog with a title band and close box, an icon, the
// text and a row of buttons at the bottom right. It sits centred on its owner's window (where the
// compositor lets it), moves by its title band and returns one of MessageResult.
class SkinMessageBox : public QDialog {
    Q_OBJECT

public:
    // Unknown button sets give the single "确认"; unknown icons show none.
    SkinMessageBox(QWidget* owner, const QString& text, int buttons = MessageButtons::Ok,
                   const QString& title = QString(), int icon = MessageIcon::None,
                   bool focusLeft = false, const MessageBoxStyle& style = MessageBoxStyle());

    QString text() const { return text_; }
    QString title() const { return title_; }
    int icon() const { return icon_; }
    // The buttons from left to right.
    QList<QPushButton*> buttons() const { return buttons_; }
    // The button that has the focus when the box opens.
    QPushButton* focusButton() const { return focusButton_; }
    QPushButton* closeBox() const { return closeBox_; }
    // What pressing the button returns.
    int resultOf(const QPushButton* button) const;

    // Shows the box modally and returns the user's answer.
    int run();
    // Places the box at the centre of its owner's window (or of the screen without one), where the
    // program places its windows.
    void centreOnOwner();

    // The alert sound of an icon: the desktop's bell for error, question, warning and
    // information; none for no icon and for the success tick.
    static bool iconHasSound(int icon);
    // Replaces how the alert sounds (tests record it instead); an empty function restores the
    // desktop's bell.
    using AlertSound = std::function<void(int icon)>;
    static void setAlertSound(AlertSound sound);
    // The icon picture (from the toolkit's artwork), at a size in pixels; null for no icon.
    static QPixmap iconPixmap(int icon, int size);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addButton(const QString& caption, int result);
    void layOut();

    QString text_;
    QString title_;
    int icon_;
    MessageBoxStyle style_;
    QWidget* owner_;
    SkinLabel* textLabel_ = nullptr;
    SkinImage* iconImage_ = nullptr;
    QPushButton* closeBox_ = nullptr;
    QPushButton* focusButton_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<int> results_;
    bool sounded_ = false;
};

// Shows a skinned message box over the owner's window and returns the answer (MessageResult).
// An empty title gives "提示：". The rightmost button has the focus unless focusLeft.
int ShowSkinMessageBox(QWidget* owner, const QString& text, int buttons = MessageButtons::Ok,
                       const QString& title = QString(), int icon = MessageIcon::None,
                       bool focusLeft = false);

}  // namespace velmora
