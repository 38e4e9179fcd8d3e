#pragma once

#include "shell/Pane.h"

namespace velmora {

class HintEdit;
class SkinCheckBox;
class SkinControl;
class SkinLabel;
class SkinLinkLabel;
class SkinPanel;
class SkinPictureButton;

// "账户升级" for the lowest level: opens "个人专业版" for its fee, paid from the account funds,
// 300 yuan less with a cash voucher the service has verified first. A successful opening ends
// the login, so that the next login loads the new level.
class ServiceOpeningPane : public Pane {
    Q_OBJECT
public:
    enum class Voucher { None, Entered, Verified };

    ServiceOpeningPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // After the voucher box was ticked or unticked.
    void ToggleVoucher();
    void VerifyVoucher();
    void OpenService();

    Voucher voucher() const;

    HintEdit* accountBox() const { return Built(account_); }
    SkinLabel* feeLabel() const { return Built(fee_); }
    SkinLabel* balanceLabel() const { return Built(balance_); }
    SkinCheckBox* voucherBox() const { return Built(voucherBox_); }
    HintEdit* voucherCode() const { return Built(code_); }
    SkinPictureButton* useButton() const { return Built(use_); }
    SkinCheckBox* agreementBox() const { return Built(agreement_); }
    SkinPictureButton* openButton() const { return Built(open_); }

    // The open button's caption for a price: "990元   开通".
    static QString OpenCaption(Money price);

protected:
    void BuildControls() override;
    void WriteAccountState() override;

private:
    void OnClick(const SkinControl& control);

    HintEdit* account_ = nullptr;
    SkinLabel* fee_ = nullptr;
    SkinLabel* balance_ = nullptr;
    SkinCheckBox* voucherBox_ = nullptr;
    SkinPanel* voucherFrame_ = nullptr;
    HintEdit* code_ = nullptr;
    SkinPictureButton* use_ = nullptr;
    SkinCheckBox* agreement_ = nullptr;
    SkinLinkLabel* link_ = nullptr;
    SkinPictureButton* open_ = nullptr;
};

}  // namespace velmora
