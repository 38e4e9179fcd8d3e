#pragma once

#include <QDialog>

namespace velmora {

class HintEdit;
class SkinComboBox;
class SkinControl;
class SkinPictureButton;
struct ClientContext;

// "添加/更新提现银行卡": looks a card number up with the service and binds the card for
// withdrawals. It moves from number entry to either a looked-up card (bank and remark from the
// service) or manual entry (bank and remark typed by the user); a refused number or a failed
// exchange leaves it in number entry. Modal, and built anew each time it opens.
class BankCardDialog : public QDialog {
    Q_OBJECT
public:
    enum class Stage { NumberEntry, LookedUp, ManualEntry };

    BankCardDialog(ClientContext& context, QWidget* owner);

    void LookUpBankCard();
    void BindBankCard();

    Stage stage() const { return stage_; }
    HintEdit* numberBox() const { return number_; }
    SkinComboBox* bankList() const { return bank_; }
    HintEdit* remarkBox() const { return remark_; }
    SkinPictureButton* queryButton() const { return query_; }
    SkinPictureButton* confirmButton() const { return confirm_; }

    // The banks the list offers.
    static QStringList Banks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(const SkinControl& control);
    void LockNumber();
    // The bank list's text: the chosen entry, or what was typed or looked up.
    QString BankText() const;

    ClientContext& context_;
    HintEdit* number_ = nullptr;
    SkinComboBox* bank_ = nullptr;
    HintEdit* remark_ = nullptr;
    SkinPictureButton* query_ = nullptr;
    SkinPictureButton* confirm_ = nullptr;
    Stage stage_ = Stage::NumberEntry;
};

}  // namespace velmora
