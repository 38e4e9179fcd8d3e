#pragma once

#include <array>

#include "payment/PaidOrder.h"
#include "payment/PaymentClient.h"
#include "shell/Pane.h"

class QStackedWidget;

namespace velmora {

class DataRechargePage;
class FixedLinePage;
class FuelCardPage;
class PhoneRechargePage;
class RechargePage;
class SkinControl;
class SkinHost;
class SkinNavButton;
class SkinPanel;
class TencentRechargePage;

// "综合缴费": where a logged-in user chooses what to buy, for which number and at which face
// value, sees the price the service asks, and starts the paid order. A side bar of six buttons
// switches between five pages and, with the sixth, the game and membership catalogue.
class RechargePane : public Pane, public PaymentClient {
    Q_OBJECT
public:
    static constexpr int SideButtonCount = 6;
    static constexpr int PageCount = 5;

    RechargePane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Side button n (1 to 6): selects it, shows page n (the catalogue for 6), and takes the caret
    // out of every box.
    void SelectRechargePage(int n);
    // The selected side button, 1 to 6.
    int selectedPage() const { return selected_; }

    // Fills an order of a recharge kind from the page of that kind.
    void FillOrder(PendingOrder& order) const override;
    // The payment dialog's side of a recharge order: "chongzhijiekou.php"; an order whose answer
    // was lost is looked up, never sent blindly again.
    QWidget* PaymentPane() override { return this; }
    PaymentRequest PaymentRequestFor(const PendingOrder& order,
                                     const QString& paymentPassword) const override;
    PaymentEnd PaymentAnswered(const PendingOrder& order, const ServerResponse& answer,
                               const QDateTime& sentAt) override;
    PaymentEnd PaymentLost(const PendingOrder& order, const QDateTime& sentAt,
                           bool neverSent) override;
    // "再次充值": shows the page of the order's kind filled with its number and face value, whose
    // price is queried as if typed; the user pays as usual. False for a kind no page places.
    bool RepeatOrder(const PendingOrder& order);

    SkinNavButton* sideButton(int n) const;
    RechargePage* page(int n) const;
    PhoneRechargePage* phonePage() const { return Built(phone_); }
    DataRechargePage* dataPage() const { return Built(data_); }
    TencentRechargePage* tencentPage() const { return Built(tencent_); }
    FuelCardPage* fuelPage() const { return Built(fuel_); }
    FixedLinePage* fixedLinePage() const { return Built(fixedLine_); }
    QStackedWidget* pageControl() const { return Built(pages_); }
    QWidget* focusHolder() const { return Built(focusHolder_); }

protected:
    void BuildControls() override;
    void WriteSessionState(bool loggedOut) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(const SkinControl& control);
    // Marks side button n and shows its page (or the catalogue), the caret left where it is.
    void ShowSelection(int n);

    SkinHost* host_ = nullptr;
    SkinPanel* sideBar_ = nullptr;
    std::array<SkinNavButton*, SideButtonCount> sideButtons_{};
    QStackedWidget* pages_ = nullptr;
    QWidget* focusHolder_ = nullptr;
    PhoneRechargePage* phone_ = nullptr;
    DataRechargePage* data_ = nullptr;
    TencentRechargePage* tencent_ = nullptr;
    FuelCardPage* fuel_ = nullptr;
    FixedLinePage* fixedLine_ = nullptr;
    int selected_ = 1;
};

}  // namespace velmora
