#pragma once

#include "queries/VerificationPage.h"

namespace velmora {

// "企业查询": an enterprise's registration record, by name or business-licence number.
class EnterpriseQueryPage : public VerificationPage {
    Q_OBJECT
public:
    EnterpriseQueryPage(ClientContext& context, QWidget* parent);

    QString kind() const override;
    void FillOrder(PendingOrder& order) const override;
    void SetSessionState(bool loggedOut) override;
    QWidget* restingFocus() const override;

    void Query();
    // Shows the record as the service sent it, one labelled line per key.
    void ShowResult(const QString& record);

    HintEdit* enterpriseBox() const { return enterprise_; }
    SkinPictureButton* queryButton() const { return query_; }
    QPlainTextEdit* resultBox() const { return result_; }

private:
    HintEdit* enterprise_ = nullptr;
    SkinPictureButton* query_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
};

}  // namespace velmora
