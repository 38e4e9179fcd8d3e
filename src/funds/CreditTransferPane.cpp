#include "funds/CreditTransferPane.h"

#include "shell/AccountState.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"

namespace velmora {
namespace {

const QColor kFundsColour(255, 128, 0);
const QColor kCreditColour(128, 224, 0);
const QColor kCaptionColour(96, 96, 96);
const QString kYaHei = QStringLiteral("微软雅黑");
const QString kZero = QStringLiteral("0.00");

}  // namespace

CreditTransferPane::CreditTransferPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {
    new SkinHost(this);
    new SkinPanel(this, QRect(5, 5, 693, 467), QColor(255, 255, 255), QColor(236, 236, 236));
    new SkinLabel(this, QRect(39, 11, 200, 30), QStringLiteral("账户资金余额转入为信用点"),
                  kFundsColour, QString(), 14);
    new SkinLabel(this, QRect(10, 83, 112, 80), QStringLiteral("可转入资金"), kCaptionColour,
                  QString(), 14);
    funds_ = new SkinLabel(this, QRect(120, 82, 200, 80), kZero, kFundsColour, kYaHei, 30);
    new SkinPanel(this, QRect(8, 234, 688, 1), QColor(236, 236, 236), QColor(236, 236, 236));
    new SkinLabel(this, QRect(39, 241, 200, 30), QStringLiteral("信用点转出为账户资金"),
                  kCreditColour, QString(), 14);
    new SkinLabel(this, QRect(10, 313, 112, 80), QStringLiteral("可转出信用点"), kCaptionColour,
                  QString(), 14);
    credit_ = new SkinLabel(this, QRect(120, 312, 200, 80), kZero, kCreditColour, kYaHei, 30);
    SetSessionState(true);
}

void CreditTransferPane::ApplyAccountState() {
    const AccountState& account = context().account;
    funds_->setText(FormatAmount(account.AccountFunds));
    credit_->setText(FormatAmount(account.AvailableCredit));
}

void CreditTransferPane::SetSessionState(bool loggedOut) {
    if (loggedOut) {
        funds_->setText(kZero);
        credit_->setText(kZero);
    }
}

}  // namespace velmora
