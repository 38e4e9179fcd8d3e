#pragma once

#include <QWidget>

#include "payment/PaidOrder.h"
#include "recharge/PriceQuery.h"

class QLineEdit;

namespace velmora {

class HintEdit;
class SkinControl;
class SkinHost;
class SkinLabel;
class SkinPictureButton;
struct ClientContext;

// One page of the recharge pane (720 × 408): what every page has — its own click host, a price
// label and a pay button that acts only while the page's price is known — and the price query
// that every page sends.
class RechargePage : public QWidget {
    Q_OBJECT
public:
    // `focusHolder` is the pane's place to put the focus so that no box shows a caret.
    RechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    SkinPictureButton* payButton() const { return pay_; }
    SkinLabel* priceLabel() const { return price_; }
    // The last price query of this page succeeded (and nothing changed since).
    bool priceReady() const { return priceReady_; }

    // Copies what an order of this page's kind needs (target, face value, price, option, extra).
    virtual void FillOrder(PendingOrder& order) const;
    // Takes the number and face value of an earlier order and queries its price, as typing and
    // choosing them would; a page without its own way leaves its inputs to the user.
    virtual void PrepareRepeat(const PendingOrder& /*order*/) {}
    // The logged-out look disables the pay button; the logged-in look leaves it for a price
    // query to enable. Neither touches the boxes, the choices or the flags.
    virtual void SetSessionState(bool loggedOut);

protected:
    ClientContext& context() const { return context_; }
    SkinHost* host() const { return host_; }
    void MoveFocusToHolder();
    // Enter in `box` goes on to the payment once the page's price is shown, as the pay button
    // does; before then it does nothing.
    void PayOnEnter(QLineEdit* box);

    SkinLabel* AddCaption(const QPoint& place, const QString& text);
    // A number box in the page's look: black typing over the grey hint.
    HintEdit* AddNumberBox(const QRect& place, const QString& hint);
    // "充值价格：" at `caption`, the price label at `label` (showing `samplePrice` until the
    // first answer) and the 143 × 43 pay button at `pay`.
    void AddPriceRow(const QString& samplePrice, const QPoint& caption = {56, 282},
                     const QRect& label = {135, 278, 208, 32}, const QPoint& pay = {133, 327});

    // Sends the page's price query and applies the answer: a price makes the page payable (and
    // `OnPriced` runs); a refusal, and any answer that brings no price, shows "--" and its
    // message and makes the page unpayable; a network failure makes it unpayable (leaving the
    // pay button as it is unless `disableOnNetworkFailure`). Logged out nothing is sent and the
    // page is unpayable.
    void RunPriceQuery(PriceQueryKind kind, const QStringList& pageFields,
                       bool disableOnNetworkFailure = true);
    virtual void OnPriced() {}
    // Makes the page unpayable: the price is no longer known, the pay button is disabled.
    void ForgetPrice();
    // The same, and the price label shows "--".
    void ResetPrice();
    void SetPriceReady(bool ready) { priceReady_ = ready; }
    // The price the label shows, as the pay button charges it.
    Money ShownPrice() const;

private:
    ClientContext& context_;
    QWidget* focusHolder_;
    SkinHost* host_ = nullptr;
    SkinLabel* price_ = nullptr;
    SkinPictureButton* pay_ = nullptr;
    bool priceReady_ = false;
};

}  // namespace velmora
