#pragma once

#include <array>

#include "payment/PaymentClient.h"
#include "shell/Pane.h"

class QStackedWidget;

namespace velmora {

class EnterpriseQueryPage;
class IdCardQueryPage;
class SkinControl;
class SkinHost;
class SkinNavButton;
class ThreeElementQueryPage;
class VerificationPage;
struct PendingOrder;

// "便民查询": four checks on four pages chosen from a column of side buttons — the free ID-card
// lookup with its paid authenticity-and-photo check, and the paid bank-card, mobile and
// enterprise checks. Every paid check is confirmed in the payment dialog, which writes its
// result back into the page.
class VerificationPane : public Pane, public PaymentClient {
    Q_OBJECT
public:
    static constexpr int PageCount = 4;

    VerificationPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Side button n (1 to 4): selects it and shows its page.
    void SelectQueryPage(int n);
    int selectedPage() const { return selected_; }

    // Fills an order of a verification kind from the page of that kind.
    void FillOrder(PendingOrder& order) const override;
    // The payment dialog's side of a paid check: "bianminchaxun.php"; a result is written into
    // the page of its kind.
    QWidget* PaymentPane() override { return this; }
    PaymentRequest PaymentRequestFor(const PendingOrder& order,
                                     const QString& paymentPassword) const override;
    PaymentEnd PaymentAnswered(const PendingOrder& order, const ServerResponse& answer,
                               const QDateTime& sentAt) override;
    PaymentEnd PaymentLost(const PendingOrder& order, const QDateTime& sentAt,
                           bool neverSent) override;

    SkinNavButton* sideButton(int n) const;
    VerificationPage* page(int n) const;
    IdCardQueryPage* idCardPage() const { return Built(idCard_); }
    ThreeElementQueryPage* bankCardPage() const { return Built(bankCard_); }
    ThreeElementQueryPage* mobilePage() const { return Built(mobile_); }
    EnterpriseQueryPage* enterprisePage() const { return Built(enterprise_); }
    QStackedWidget* pageControl() const { return Built(pages_); }

protected:
    void BuildControls() override;
    void WriteSessionState(bool loggedOut) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnClick(const SkinControl& control);

    SkinHost* host_ = nullptr;
    std::array<SkinNavButton*, PageCount> sideButtons_{};
    QStackedWidget* pages_ = nullptr;
    IdCardQueryPage* idCard_ = nullptr;
    ThreeElementQueryPage* bankCard_ = nullptr;
    ThreeElementQueryPage* mobile_ = nullptr;
    EnterpriseQueryPage* enterprise_ = nullptr;
    int selected_ = 1;
};

}  // namespace velmora
