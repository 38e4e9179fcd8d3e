/*
 * Builds the task window from the account record. It has three task panels pictured from SVG
 * resources, task 1's two voucher codes with copy buttons, task 2's recharge progress, and the
 * avatar. The constructor creates every widget once. ShowTasks then chooses which are visible and
 * fills their text from the record; it runs only from the constructor, so the window keeps the
 * state it had when opened. Clicks reach OnClick, which matches the control's address against the
 * close button and the two copy buttons. Copying uses the code label's text.
 */
#include "rewards/TaskWindow.h"

#include <QLabel>

#include "rewards/ProgressCanvas.h"
#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/EstimateTextWidth.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinFont.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// This is only the text shown after the slash in task 2's progress. The test for completion in
// ShowTasks uses its own number.
const QString kTaskTarget = QStringLiteral("999");

// Renders the named SVG at the label's size. The label is created with parent, which therefore
// owns it.
QLabel* MakePicture(QWidget* parent, const QRect& geometry, const char* resource) {
    auto* box = new QLabel(parent);
    box->setGeometry(geometry);
    box->setPixmap(RenderArtwork(
        QStringLiteral(":/client/rewards/%1.svg").arg(QLatin1String(resource)), geometry.size()));
    FollowDeviceRatio(box);
    return box;
}

// The code labels use a face whose Latin letters are exactly half a Chinese character wide, so
// that the width estimated for a code holds it.
QFont CodeFont() {
    // In integer arithmetic 9 * 4 / 3 gives 12, the pixel size the header pairs with
    // CodeFontSize's 9 points.
    QFont font = SkinFont(Palette::SerifFace(), TaskWindow::CodeFontSize * 4 / 3);
    // The families are tried in order, ending with the skin's serif face when neither monospace
    // face is installed.
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), Palette::SerifFace()});
    return font;
}

}  // namespace

TaskWindow::TaskWindow(ClientContext& context, QWidget* owner)
    : FramelessWindow(owner, QStringLiteral("我的任务"), QSize(759, 463),
                      {QStringLiteral(":/client/rewards/task_background.svg"),
                       QRect(3, 0, 755, 464), Palette::Surface, true, Palette::WindowFrame}),
      context_(context) {
    close_ = new SkinPictureButton(
        this, QRect(722, 10, 24, 24), QString(),
        ImageButtonStyle(QStringLiteral(":/client/rewards/close_grey"), QSize(24, 24)));
    close_->setAccessibleName(QStringLiteral("关闭"));
    avatar_ = new SkinImage(this, QRect(15, 25, 46, 46));
    avatar_->setFit(SkinImage::Fit::Stretch);

    // Child widgets are placed relative to their panel. For example, done1_ at (129, 58) inside
    // task1 sits at (386, 104) in the window.
    auto* task1 = MakePicture(this, QRect(257, 46, 473, 109), "task1_panel");
    done1_ = new SkinLabel(task1, QRect(129, 58, 51, 16), QStringLiteral("已完成"), Palette::Done);
    progress1_ = MakePicture(task1, QRect(128, 60, 39, 13), "task_progress");
    state1_ = MakePicture(task1, QRect(380, 65, 75, 33), "task_todo");
    const PictureButtonStyle copy =
        ImageButtonStyle(QStringLiteral(":/client/rewards/copy"), QSize(35, 18));
    // These are only starting positions. When task 1 is done, ShowTasks resizes each code label
    // and moves its copy button to sit just after it.
    const int codeLefts[] = {129, 278};
    const int copyLefts[] = {228, 379};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* code = new QLabel(task1);
        code->setGeometry(codeLefts[i], 78, 90, 16);
        code->setFont(CodeFont());
        code->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(Palette::Price.name()));
        // Lets the user select a code by hand as well as copying it with the button.
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        codes_[i] = code;
        auto* button =
            new SkinPictureButton(task1, QRect(copyLefts[i], 78, 35, 18), QString(), copy);
        button->setAccessibleName(QStringLiteral("复制"));
        copies_[i] = button;
    }

    auto* task2 = MakePicture(this, QRect(256, 167, 474, 110), "task2_panel");
    done2_ = new SkinLabel(task2, QRect(127, 58, 40, 16), QStringLiteral("已完成"), Palette::Done);
    progress2_ = new ProgressCanvas(task2, QRect(127, 60, 80, 14));
    reward2_ = new SkinLabel(task2, QRect(127, 78, 134, 16), QStringLiteral("4000元升级费用"),
                             Palette::Price);
    running2_ = MakePicture(task2, QRect(380, 66, 79, 33), "task_running");
    // running2_ and state2_ overlap. In each branch of ShowTasks at most one of them is shown.
    state2_ = MakePicture(task2, QRect(380, 66, 75, 33), "task_todo");

    // Task 3 is only a picture; it has no widgets and no state.
    MakePicture(this, QRect(256, 289, 472, 109), "task3_panel");

    // This must come after every widget exists, because ShowTasks uses every pointer.
    ShowTasks();
    host()->onClick([this](SkinControl& control) { OnClick(control); });
}

void TaskWindow::ShowTasks() {
    const AccountState& account = context_.account;

    // Task 1 is done by every level above the free one.
    const bool task1Done = account.LevelName != Level::Personal;
    for (std::size_t i = 0; i < 2; ++i) {
        codes_[i]->setVisible(task1Done);
        copies_[i]->setVisible(task1Done);
    }
    done1_->setVisible(task1Done);
    progress1_->setVisible(!task1Done);
    state1_->setVisible(!task1Done);
    if (task1Done) {
        // "A#B" gives the codes "A" and "B". value() returns an empty string for a missing piece,
        // so an empty TaskCodes leaves both labels blank. Pieces after the second are ignored.
        const QStringList pieces = account.TaskCodes.split(QLatin1Char('#'));
        for (std::size_t i = 0; i < 2; ++i) {
            QLabel* code = codes_[i];
            code->setText(pieces.value(static_cast<qsizetype>(i)));
            // The width comes from an estimate, not from measuring the text. The copy button then
            // goes 5 pixels past the label's right edge: a label at x 129 with width 80 puts the
            // button at 214.
            code->resize(EstimateTextWidth(code->text(), CodeFontSize), code->height());
            copies_[i]->move(code->x() + code->width() + 5, copies_[i]->y());
        }
    }

    // Task 2 counts the recharges of "企业旗舰版" accounts.
    progress2_->clear();
    // A non-flagship account always sees "0 / 999" and the to-do picture, whatever TaskProgress
    // holds.
    if (account.LevelName != Level::EnterpriseFlagship) {
        progress2_->write(QStringLiteral("0"), Palette::Price);
        progress2_->write(QStringLiteral(" / ") + kTaskTarget, Palette::Caption);
        state2_->show();
        done2_->hide();
        running2_->hide();
    } else if (account.TaskProgress.trimmed().toInt() > 998) {
        done2_->show();
        running2_->hide();
        state2_->hide();
    } else {
        progress2_->write(account.TaskProgress, Palette::Price);
        progress2_->write(QStringLiteral(" / ") + kTaskTarget, Palette::Caption);
        running2_->show();
        done2_->hide();
        state2_->hide();
    }

    // When setImage refuses the record's bytes, the built-in default avatar is shown instead.
    if (!avatar_->setImage(account.Avatar)) {
        avatar_->setImage(DefaultAvatarPng());
    }
}

void TaskWindow::OnClick(const SkinControl& control) {
    if (&control == close_) {
        close();
    } else if (&control == copies_[0]) {
        CopyVoucherCode(1);
    } else if (&control == copies_[1]) {
        CopyVoucherCode(2);
    }
}

void TaskWindow::CopyVoucherCode(int n) {
    // This guard matters because codeLabel and copyButton index n - 1 without any check.
    if (n < 1 || n > 2) {
        return;
    }
    SkinPictureButton* button = copyButton(n);
    // The button stays disabled from before the clipboard write until SystemMessage returns.
    button->setDisabled(true);
    context_.prompter.SetClipboardText(codeLabel(n)->text());
    context_.prompter.SystemMessage(QStringLiteral("复制成功"), QStringLiteral("提示"),
                                    SystemIcon::Information);
    button->setDisabled(false);
}

}  // namespace velmora
