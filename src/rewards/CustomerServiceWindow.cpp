/*
 * Shows the account's customer-service manager (name and QQ number) with a copy button and a close
 * button. The constructor places the labels and buttons at fixed spots and hands every click from
 * the skin host to OnClick. OnClick picks the action by comparing the clicked control's address
 * with the stored button pointers. Copying goes through the prompter: first the clipboard write,
 * then an information message.
 */
#include "rewards/CustomerServiceWindow.h"

#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {

CustomerServiceWindow::CustomerServiceWindow(ClientContext& context, QWidget* owner)
    : FramelessWindow(owner, QStringLiteral("我的任务"), QSize(511, 180),
                      {QStringLiteral(":/client/rewards/service_background.svg"),
                       QRect(4, 5, 502, 170), Palette::Surface, false, Palette::WindowFrame}),
      context_(context) {
    // The labels take the record's text as it stands when the window is built; nothing in this
    // window sets them again.
    const AccountState& account = context_.account;
    name_ = new SkinLabel(this, QRect(28, 123, 72, 16), account.ServiceManagerName, Palette::Name,
                          Palette::Face(), 12);
    name_->setAlignment(Qt::AlignCenter);
    qq_ = new SkinLabel(this, QRect(250, 78, 130, 16), account.ServiceManagerQq, Palette::Accent,
                        Palette::Face(), 14);
    qq_->setBold(true);
    copy_ = new SkinPictureButton(
        this, QRect(378, 112, 104, 37), QString(),
        ImageButtonStyle(QStringLiteral(":/client/rewards/copy_qq"), QSize(104, 37)));
    copy_->setAccessibleName(QStringLiteral("复制QQ号"));
    PictureButtonStyle close =
        ImageButtonStyle(QStringLiteral(":/client/rewards/close_grey"), QSize(20, 20));
    close.pressed = close.normal;  // the close button does not sink when pressed
    close_ = new SkinPictureButton(this, QRect(475, 5, 20, 20), QString(), close);
    close_->setAccessibleName(QStringLiteral("关闭"));

    // One handler serves every control on the window, so OnClick has to tell them apart itself.
    host()->onClick([this](SkinControl& control) { OnClick(control); });
}

void CustomerServiceWindow::OnClick(const SkinControl& control) {
    // The match is by identity. A click on any other control, such as the two labels, matches
    // neither branch and does nothing.
    if (&control == copy_) {
        CopyQqNumber();
    } else if (&control == close_) {
        close();
    }
}

void CustomerServiceWindow::CopyQqNumber() {
    // This reads the record at click time, not the label's text, so if the record changed after
    // the window was built, the clipboard and the label can differ.
    context_.prompter.SetClipboardText(context_.account.ServiceManagerQq);
    context_.prompter.SystemMessage(QStringLiteral("复制成功"), QStringLiteral("提示"),
                                    SystemIcon::Information);
}

}  // namespace velmora
