#pragma once

#include <QString>

#include "protocol/Money.h"

class QWidget;

namespace velmora {

class SkinCheckBox;
class SkinLabel;
class SkinLinkLabel;
class SkinPictureButton;
struct ClientContext;

// What the service-opening and the upgrade panes share: their captions, the "账户余额" payment
// tile with the balance beside it, the agreement check box and link, and the wide pay button.
namespace LevelPaneParts {

void AddCaption(QWidget* pane, int y, const QString& text);
// The tile and the balance label, whose text `BalanceText` gives.
SkinLabel* AddPaymentRow(QWidget* pane);
QString BalanceText(Money funds);
SkinCheckBox* AddAgreement(QWidget* pane, int y);
SkinLinkLabel* AddAgreementLink(QWidget* pane, int y);
SkinPictureButton* AddPayButton(QWidget* pane, const QString& caption);

// The agreement page on the service's web site, opened in the browser.
void OpenAgreement(ClientContext& context);
// "账户余额不足,点击确认进入账户余额充值界面"; on "确认" the top-up tab of the fund pane.
void OfferTopUp(ClientContext& context);

}  // namespace LevelPaneParts
}  // namespace velmora
