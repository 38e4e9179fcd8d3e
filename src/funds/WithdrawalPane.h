#pragma once

#include "shell/Pane.h"

namespace velmora {

class HintEdit;
class SkinControl;
class SkinLabel;
class SkinPictureButton;

// "资金提现": the bank card bound for withdrawals, the amount that can be withdrawn, and a
// withdrawal of an amount confirmed with the payment password. The card button opens the bank
// card dialog.
class WithdrawalPane : public Pane {
    Q_OBJECT
public:
    WithdrawalPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    void RequestWithdrawal();
    // Opens the bank card dialog (modal).
    void OpenBankCardDialog();
    // The amount box as the pane keeps it: never negative, at most two decimals.
    void NormaliseAmountBox();

    SkinPictureButton* cardButton() const { return Built(cardButton_); }
    SkinPictureButton* withdrawButton() const { return Built(withdraw_); }
    SkinLabel* holderLabel() const { return Built(holder_); }
    SkinLabel* cardLabel() const { return Built(card_); }
    SkinLabel* cardInfoLabel() const { return Built(cardInfo_); }
    HintEdit* availableBox() const { return Built(available_); }
    HintEdit* amountBox() const { return Built(amount_); }
    HintEdit* passwordBox() const { return Built(password_); }

protected:
    void BuildControls() override;
    void WriteAccountState() override;
    void WriteSessionState(bool loggedOut) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(const SkinControl& control);
    void SetCardLabels(const QString& holder, const QString& card, const QString& info);

    SkinPictureButton* cardButton_ = nullptr;
    SkinPictureButton* withdraw_ = nullptr;
    SkinLabel* holder_ = nullptr;
    SkinLabel* card_ = nullptr;
    SkinLabel* cardInfo_ = nullptr;
    HintEdit* available_ = nullptr;
    HintEdit* amount_ = nullptr;
    HintEdit* password_ = nullptr;
};

}  // namespace velmora
