/*
 * Builds the enterprise query pane: a framed box for an enterprise name or licence number, a
 * warning that results are not kept, the price, a query button and a result box. A click on the
 * button starts a paid verification over that box. FillOrder copies the box into the pending
 * order, and ShowResult writes the formatted record into the result box.
 */
#include "queries/EnterpriseQueryPage.h"

#include <QPlainTextEdit>

#include "payment/PaidOrder.h"
#include "queries/VerificationResults.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {

EnterpriseQueryPage::EnterpriseQueryPage(ClientContext& context, QWidget* parent)
    : VerificationPage(context, parent) {
    QWidget* frame = AddFrame(QRect(5, 3, 712, 453));
    AddLabel(frame, QPoint(16, 9), QStringLiteral("企业名称或营业执照编号："));
    enterprise_ = AddBox(frame, QRect(182, 11, 226, 22), QStringLiteral("企业名称或营业执照编号"));
    new SkinLabel(frame, QRect(424, 13, 272, 16),
                  QStringLiteral("企业查询结果不保存在记录中,请自行保存查询结果"), Palette::Warning,
                  Palette::Face(), 12);
    AddLabel(frame, QPoint(25, 53), QStringLiteral("查询价格："));
    AddLabel(frame, QPoint(113, 53), QStringLiteral("2元一次"), Palette::Price);
    query_ = AddButton(frame, QRect(184, 53, 89, 24), QStringLiteral("点击查询"));
    new SkinPanel(frame, QRect(1, 99, 708, 1), Palette::CardBorder, Palette::CardBorder);
    result_ = AddResultBox(frame, QRect(1, 101, 708, 350));

    // The host reports clicks on any skin control, so the handler acts only when the clicked
    // control is the query button.
    host()->onClick([this](SkinControl& control) {
        if (&control == query_) {
            Query();
        }
    });
}

QString EnterpriseQueryPage::kind() const {
    return OrderKind::Enterprise;
}

QWidget* EnterpriseQueryPage::restingFocus() const {
    return query_;
}

void EnterpriseQueryPage::FillOrder(PendingOrder& order) const {
    order.enterpriseKey = enterprise_->value();
}

// Only the button follows the session; when logged out, no query can start, but the box stays
// editable.
void EnterpriseQueryPage::SetSessionState(bool loggedOut) {
    query_->setEnabled(!loggedOut);
}

// The enterprise box is the one field handed to the paid verification.
void EnterpriseQueryPage::Query() {
    StartPaidVerification({enterprise_});
}

void EnterpriseQueryPage::ShowResult(const QString& record) {
    result_->setPlainText(EnterpriseResultText(record));
}

}  // namespace velmora
