#pragma once

#include "shell/Pane.h"

namespace velmora {

class SkinLabel;

// "信用转换": moves an amount from the account funds to the credit points or back. Today it
// shows the two balances it moves between; the transfer boxes and buttons are not built yet.
class CreditTransferPane : public Pane {
    Q_OBJECT
public:
    CreditTransferPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The funds and the available credit, each with two decimals and thousands separators.
    void ApplyAccountState() override;
    // Logged out, both amounts read "0.00".
    void SetSessionState(bool loggedOut) override;

    SkinLabel* fundsLabel() const { return funds_; }
    SkinLabel* creditLabel() const { return credit_; }

private:
    SkinLabel* funds_ = nullptr;
    SkinLabel* credit_ = nullptr;
};

}  // namespace velmora
