#pragma once

#include "queries/VerificationPage.h"

namespace velmora {

class SkinPictureButton;

// The two three-element checks: a bank card ("银行卡查询") or a mobile number ("手机号查询")
// matched against a person's name and ID number. Both pages have the same layout; they differ in
// their texts and in which box comes where.
class ThreeElementQueryPage : public VerificationPage {
    Q_OBJECT
public:
    enum class Element { BankCard, Mobile };

    ThreeElementQueryPage(ClientContext& context, QWidget* parent, Element element);

    QString kind() const override;
    void FillOrder(PendingOrder& order) const override;
    void SetSessionState(bool loggedOut) override;
    QWidget* restingFocus() const override;

    // The query button's action.
    void Query();
    // Shows a check's result: the inputs that were sent (the boxes may have changed since) and
    // the service's verdict.
    void ShowResult(const PendingOrder& sent, const QString& verdict);

    HintEdit* nameBox() const { return name_; }
    HintEdit* idNumberBox() const { return idNumber_; }
    // The card number box, or the mobile number box.
    HintEdit* elementBox() const { return element_; }
    SkinPictureButton* queryButton() const { return query_; }
    QPlainTextEdit* resultBox() const { return result_; }

private:
    Element which_;
    HintEdit* name_ = nullptr;
    HintEdit* idNumber_ = nullptr;
    HintEdit* element_ = nullptr;
    SkinPictureButton* query_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
};

}  // namespace velmora
