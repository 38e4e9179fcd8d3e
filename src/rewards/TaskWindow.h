#pragma once

#include <array>

#include "shell/ClientContext.h"
#include "ui/FramelessWindow.h"

class QLabel;

namespace velmora {

class ProgressCanvas;
class SkinControl;
class SkinImage;
class SkinLabel;
class SkinPictureButton;

// "我的任务": the account's two tasks as they stood when the window was opened. Task 1 gives two
// voucher codes to every paid level; task 2 refunds the upgrade fee of "企业旗舰版" accounts after
// 999 recharges. Nothing is asked of the service.
class TaskWindow : public FramelessWindow {
    Q_OBJECT
public:
    TaskWindow(ClientContext& context, QWidget* owner);

    // Puts voucher code n (1 or 2) on the clipboard and says so.
    void CopyVoucherCode(int n);

    QLabel* codeLabel(int n) const { return codes_[static_cast<std::size_t>(n - 1)]; }
    SkinPictureButton* copyButton(int n) const { return copies_[static_cast<std::size_t>(n - 1)]; }
    SkinLabel* task1Done() const { return done1_; }
    QLabel* task1Progress() const { return progress1_; }
    QLabel* task1State() const { return state1_; }
    SkinLabel* task2Done() const { return done2_; }
    ProgressCanvas* task2Progress() const { return progress2_; }
    SkinLabel* task2Reward() const { return reward2_; }
    QLabel* task2Running() const { return running2_; }
    QLabel* task2State() const { return state2_; }
    SkinImage* avatar() const { return avatar_; }
    SkinPictureButton* closeButton() const { return close_; }

    // The point size of the code labels' font (12 pixels).
    static constexpr int CodeFontSize = 9;

private:
    void ShowTasks();
    void OnClick(const SkinControl& control);

    ClientContext& context_;
    SkinPictureButton* close_ = nullptr;
    SkinImage* avatar_ = nullptr;
    SkinLabel* done1_ = nullptr;
    QLabel* progress1_ = nullptr;
    QLabel* state1_ = nullptr;
    std::array<QLabel*, 2> codes_{};
    std::array<SkinPictureButton*, 2> copies_{};
    SkinLabel* done2_ = nullptr;
    ProgressCanvas* progress2_ = nullptr;
    SkinLabel* reward2_ = nullptr;
    QLabel* running2_ = nullptr;
    QLabel* state2_ = nullptr;
};

}  // namespace velmora
