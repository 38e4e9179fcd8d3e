#pragma once

#include <array>

#include "shell/Pane.h"

class QLabel;

namespace velmora {

class SkinControl;
class SkinHost;
class SkinLabel;
class SkinLinkLabel;
class SkinPanel;
class SkinPictureButton;

// The first sub-pane of the personal centre: the service level with its badge and bar, the
// daily sign-in line, the five balances, and the ways to the fund-management tabs, the upgrade
// and the automatic sign-in settings. It shows what the account record holds and asks the
// service nothing itself.
class FundsOverviewPane : public Pane {
    Q_OBJECT
public:
    // The four image buttons, in the order of their tabs' table.
    enum FundButton { TopUpButton, WithdrawButton, ToCreditButton, ToFundsButton };

    FundsOverviewPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The sign-in line alone: its text and width, the amount after it, and whether the personal
    // centre's "签 到" button is available. An amount not worth claiming becomes "0" in the record.
    void ApplySignInLine();

    // The badge shown (1 to 4), 0 before any level was shown.
    int shownBadge() const { return Built(shownBadge_); }

    SkinLabel* levelLine() const { return Built(levelLine_); }
    QLabel* badge() const { return Built(badge_); }
    QLabel* levelBar() const { return Built(levelBar_); }
    QLabel* barMarker() const { return Built(barMarker_); }
    SkinLabel* signInStatus() const { return Built(signInStatus_); }
    SkinLabel* claimableAmount() const { return Built(claimable_); }
    SkinLinkLabel* upgradeLink() const { return Built(upgradeLink_); }
    SkinLinkLabel* autoSignInLink() const { return Built(autoSignInLink_); }
    QLabel* fundsLabel() const { return Built(funds_); }
    QLabel* availableCreditLabel() const { return Built(availableCredit_); }
    QLabel* frozenCreditLabel() const { return Built(frozenCredit_); }
    QLabel* withdrawingFundsLabel() const { return Built(withdrawingFunds_); }
    QLabel* transferringCreditLabel() const { return Built(transferringCredit_); }
    QLabel* arrivalTimeLabel() const { return Built(arrivalTime_); }
    SkinPictureButton* fundButton(FundButton which) const { return Built(buttons_)[which]; }

protected:
    void BuildControls() override;
    // Level, sign-in line, balances and the arrival time.
    void WriteAccountState() override;

private:
    void OnClick(const SkinControl& control);
    void OpenFundTab(int tab);
    QLabel* AddCaption(const QRect& geometry, const QString& text);
    QLabel* AddValue(const QRect& geometry, const QString& text);

    SkinHost* host_ = nullptr;
    SkinLabel* levelLine_ = nullptr;
    SkinLinkLabel* upgradeLink_ = nullptr;
    SkinPanel* signInBand_ = nullptr;
    SkinLinkLabel* autoSignInLink_ = nullptr;
    SkinLabel* signInStatus_ = nullptr;
    SkinLabel* claimable_ = nullptr;
    QLabel* badge_ = nullptr;
    QLabel* levelBar_ = nullptr;
    QLabel* barMarker_ = nullptr;
    QLabel* funds_ = nullptr;
    QLabel* availableCredit_ = nullptr;
    QLabel* frozenCredit_ = nullptr;
    QLabel* withdrawingFunds_ = nullptr;
    QLabel* transferringCredit_ = nullptr;
    QLabel* arrivalTime_ = nullptr;
    std::array<SkinPictureButton*, 4> buttons_{};
    int shownBadge_ = 0;
};

}  // namespace velmora
