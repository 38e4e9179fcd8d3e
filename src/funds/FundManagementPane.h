#pragma once

#include <array>

#include "shell/Pane.h"

namespace velmora {

class HintEdit;
class SkinCheckBox;
class SkinControl;
class SkinLabel;
class SkinPictureButton;
class SkinRadioButton;

// "资金管理": a side bar of three tabs — the account top-up (this pane's own content), the
// credit transfer and the withdrawal (sub-panes hosted here). A top-up is paid outside the
// client: through a payment link shown as a QR code to scan, or a quick-pay page in the browser.
class FundManagementPane : public Pane {
    Q_OBJECT
public:
    static constexpr int ChannelCount = 5;

    FundManagementPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Shows one tab: 1 top-up, 2 credit transfer, 3 withdrawal.
    void SelectFundTab(int tab);
    // The tab last selected.
    int selectedTab() const { return selectedTab_; }

    // Chooses a payment channel by its code ("kuaijie", "qq", "zhifubao", "xinyongka", "weixin").
    void ChooseChannel(const QString& code);
    QString TopUpChannel() const { return channel_; }

    // The pay button's action.
    void RequestTopUp();

    SkinPictureButton* tabButton(int tab) const;
    SkinRadioButton* channelButton(int n) const;
    HintEdit* amountBox() const { return Built(amount_); }
    SkinCheckBox* noticeBox() const { return Built(notice_); }
    SkinPictureButton* payButton() const { return Built(pay_); }
    SkinLabel* balanceLabel() const { return Built(balance_); }
    QWidget* focusHolder() const { return Built(focusHolder_); }

protected:
    void BuildControls() override;
    // The live balance at the top of the pane.
    void WriteAccountState() override;
    void WriteSessionState(bool loggedOut) override;

private:
    void OnClick(const SkinControl& control);
    // The tab buttons' looks for the selected tab.
    void ShowTabLooks();

    std::array<SkinPictureButton*, 3> tabs_{};
    std::array<SkinRadioButton*, ChannelCount> channels_{};
    HintEdit* amount_ = nullptr;
    SkinCheckBox* notice_ = nullptr;
    SkinPictureButton* pay_ = nullptr;
    SkinLabel* balance_ = nullptr;
    QWidget* focusHolder_ = nullptr;
    QString channel_ = QStringLiteral("kuaijie");
    int selectedTab_ = 1;
};

}  // namespace velmora
