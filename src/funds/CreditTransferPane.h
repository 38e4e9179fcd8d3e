#pragma once

#include "protocol/Money.h"
#include "shell/Pane.h"

namespace velmora {

class HintEdit;
class SkinLabel;
class SkinPictureButton;
class SkinControl;

// "信用转换": moves an amount from the account funds to the credit points ("转 入") or back
// ("转 出"), after a question; the service answers with both new balances.
class CreditTransferPane : public Pane {
    Q_OBJECT
public:
    CreditTransferPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    void TransferToCredit();
    void TransferToFunds();

    SkinLabel* fundsLabel() const { return Built(funds_); }
    SkinLabel* creditLabel() const { return Built(credit_); }
    HintEdit* inBox() const { return Built(in_); }
    HintEdit* outBox() const { return Built(out_); }
    SkinPictureButton* inButton() const { return Built(inButton_); }
    SkinPictureButton* outButton() const { return Built(outButton_); }

protected:
    void BuildControls() override;
    // The funds and the available credit, each with two decimals and thousands separators.
    void WriteAccountState() override;
    // Logged out: both amounts "0.00", both boxes emptied, both buttons disabled.
    void WriteSessionState(bool loggedOut) override;

private:
    // One direction of a transfer, as both buttons do it.
    struct Direction {
        HintEdit* box;
        SkinPictureButton* button;
        Money minimum;  // 0: none
        const char* minimumMessage;
        bool fromFunds;  // compared with the funds, else with the credit
        const char* tooMuchMessage;
        const char* question;  // "%1" is the amount
        const char* script;
        const char* successTitle;
        const char* successText;
    };
    void Transfer(const Direction& direction);
    void OnClick(const SkinControl& control);
    HintEdit* AddAmountBox(const QPoint& frame);

    SkinLabel* funds_ = nullptr;
    SkinLabel* credit_ = nullptr;
    HintEdit* in_ = nullptr;
    HintEdit* out_ = nullptr;
    SkinPictureButton* inButton_ = nullptr;
    SkinPictureButton* outButton_ = nullptr;
};

}  // namespace velmora
