/*
 * Builds a modal dialog that binds a withdrawal bank card in two steps. The lookup sends the typed
 * number with the account's login to the service. Depending on the answer, it fills bank and
 * remark from the reply, unlocks both for manual entry, or refuses and leaves the number editable;
 * in both accepted cases the number box is locked. Binding sends number, bank and remark, writes
 * them into the shared account state on success, applies that state and closes the dialog. Clicks
 * are ignored while nobody is logged in.
 */
#include "funds/BankCardDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// Builds one text box in the dialog's style with an accessible name. The fill is passed in so the
// remark can start in the locked colour.
HintEdit* Box(QWidget* parent, const QRect& place, const QColor& fill, const QString& name) {
    EditStyle style;
    style.typingColour = Palette::Value;
    style.fill = fill;
    style.fontFamily = Palette::Face();
    style.pixelSize = 14;
    auto* box = new HintEdit(parent, place, QString(), false, style);
    box->setAccessibleName(name);
    return box;
}

// A box's look for its stage: grey and locked, or white and open.
void SetBoxFill(HintEdit* box, const QColor& fill) {
    // The fill is set in both the palette and a style sheet, so the new colour holds whether the
    // box is drawn from its palette or from a style sheet.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, fill);
    box->setPalette(palette);
    box->setStyleSheet(QStringLiteral("background: %1;").arg(fill.name()));
}

}  // namespace

QStringList BankCardDialog::Banks() {
    return {QStringLiteral("中国银行"), QStringLiteral("建设银行"), QStringLiteral("农业银行"),
            QStringLiteral("工商银行"), QStringLiteral("邮政储蓄"), QStringLiteral("交通银行"),
            QStringLiteral("招商银行"), QStringLiteral("民生银行"), QStringLiteral("浦发银行"),
            QStringLiteral("北京银行"), QStringLiteral("农商银行"), QStringLiteral("其他银行")};
}

BankCardDialog::BankCardDialog(ClientContext& context, QWidget* owner)
    : QDialog(owner), context_(context) {
    setWindowTitle(QStringLiteral("添加/更新提现银行卡"));
    setFixedSize(367, 467);
    setModal(true);
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(0, 0, 367, 467), Palette::Surface, Palette::Surface);
    new SkinLabel(this, QRect(48, 19, 104, 24), QStringLiteral("请输入银行卡号"), Palette::Caption,
                  Palette::Face(), 14);
    number_ = Box(this, QRect(48, 59, 280, 32), Palette::Surface, QStringLiteral("银行卡号"));
    number_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,30}")), this));
    new SkinLabel(this, QRect(48, 105, 176, 16), QStringLiteral("禁止输入空格或其他特殊字符"),
                  Palette::Warning, Palette::Face(), 12);
    const PictureButtonStyle buttons =
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    query_ = new SkinPictureButton(this, QRect(248, 99, 80, 32), QStringLiteral("查询"), buttons);
    new SkinPanel(this, QRect(-1, 151, 376, 1), Palette::DialogRule, Palette::DialogRule);
    new SkinLabel(this, QRect(48, 168, 112, 24), QStringLiteral("银行卡信息"), Palette::Caption,
                  Palette::Face(), 14);
    new SkinLabel(this, QRect(30, 209, 70, 24), QStringLiteral("银行："), Palette::Caption,
                  Palette::Face(), 13);
    bank_ = new SkinComboBox(this, QRect(106, 212, 220, 20), Banks());
    // A looked-up bank may be named otherwise than the list's entries.
    bank_->comboBox()->setEditable(true);
    // Starts with no bank shown, so BankText is empty until a bank is chosen, typed or looked up.
    bank_->comboBox()->setEditText(QString());
    bank_->setAccessibleName(QStringLiteral("银行"));
    // Bank and remark stay locked during number entry; only the manual-entry path unlocks them.
    bank_->setEnabled(false);
    new SkinLabel(this, QRect(30, 256, 70, 24), QStringLiteral("备注："), Palette::Caption,
                  Palette::Face(), 13);
    remark_ = Box(this, QRect(106, 256, 220, 24), Palette::LockedFill, QStringLiteral("备注"));
    remark_->setMaxLength(40);
    remark_->setEnabled(false);
    confirm_ = new SkinPictureButton(this, QRect(192, 296, 136, 48),
                                     QStringLiteral("确认添加/更新"), buttons);
    LabelStyle notes;
    notes.colour = Palette::Caption;
    notes.pixelSize = 12;
    notes.wordWrap = true;
    notes.alignment = Qt::AlignLeft | Qt::AlignTop;
    // Taller than the 72 pixels first laid out, so that both notes show whole.
    new SkinLabel(
        this, QRect(8, 352, 344, 108),
        QStringLiteral("注意事项\r\n\r\n1、所绑定的银行卡必须与账户注册者姓名相一致\r\n\r\n"
                       "2、不能绑定信用卡等特殊卡种为提现银行卡,请使用普通储蓄卡"),
        notes);

    // Lets eventFilter strip spaces from the number on focus-out.
    number_->installEventFilter(this);
    host->onClick([this](SkinControl& control) { OnClick(control); });
}

bool BankCardDialog::eventFilter(QObject* watched, QEvent* event) {
    // On focus-out, "12 34" becomes "1234". The value is rewritten only when it changed, and the
    // event is then passed on unchanged.
    if (watched == number_ && event->type() == QEvent::FocusOut) {
        QString digits = number_->value();
        digits.remove(QLatin1Char(' '));
        if (digits != number_->value()) {
            number_->setValue(digits);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BankCardDialog::OnClick(const SkinControl& control) {
    if (!context_.account.LoggedIn) {
        return;
    }
    if (&control == query_) {
        LookUpBankCard();
    } else if (&control == confirm_) {
        BindBankCard();
    }
}

QString BankCardDialog::BankText() const {
    return bank_->comboBox()->currentText();
}

void BankCardDialog::LockNumber() {
    // Locks the number once a lookup has been accepted, greying it to match the locked remark.
    number_->setEnabled(false);
    SetBoxFill(number_, Palette::LockedFill);
}

void BankCardDialog::LookUpBankCard() {
    // A disabled query button ends the call here, so a direct call behaves like a click.
    if (!query_->isEnabled()) {
        return;
    }
    // An empty box, or one still showing its hint, sends nothing and puts the cursor there.
    if (number_->isEmptyOrHint()) {
        number_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const AccountState& account = context_.account;
    Prompter& prompter = context_.prompter;
    const QString failed = QStringLiteral("查询失败");
    ScriptOperation op(context_, query_);
    op.failureTitle(failed);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("chaxunkaxinxi.php"),
                {account.UserName, account.LoginPassword, number_->value()});
    if (!answer) {
        return;  // the failure is already told
    }
    // A refusal shows the service's verdict as an error. For a bad number or a credit card it also
    // empties the box so a new number can be typed.
    auto refuse = [&](const QString& text, bool emptyNumber) {
        prompter.SystemMessage(text, failed, SystemIcon::Error);
        if (emptyNumber) {
            number_->clearToHint();
        }
    };
    // The three refusals are tested first with is, then the success branch with contains and a
    // field count of at least three. Anything else falls to manual entry.
    if (answer->is("不是正确的的银行卡号")) {
        refuse(QStringLiteral("不是正确的银行卡号,请确认后重新输入"), true);
    } else if (answer->is("失败")) {
        refuse(QStringLiteral("未知原因导致查询失败,请退出系统后重试"), false);
    } else if (answer->is("信用卡")) {
        refuse(QStringLiteral("不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡"), true);
    } else if (answer->contains("成功") && answer->fieldCount() >= 3) {
        op.keepButtonsDisabled();
        // The bank comes from field 2 and the remark from field 3. The list is editable, so a bank
        // outside its entries shows as given.
        bank_->comboBox()->setEditText(QString::fromStdString(answer->field(2)));
        remark_->setValue(QString::fromStdString(answer->field(3)));
        LockNumber();
        stage_ = Stage::LookedUp;
    } else {
        // No bank known for the number: the user fills it in by hand. The service's words for
        // an unknown card (and a "成功" without the bank and the card) get the hint to do so;
        // any other answer is said as it came.
        const QString said = QString::fromStdString(answer->text());
        // A wording caught above with is may still appear here inside a longer answer. An empty
        // answer also counts as an unknown card.
        const bool unknownCard = answer->contains("暂无记录") ||
                                 answer->contains("不是正确的的银行卡号") ||
                                 answer->contains("未能识别的银行卡号") ||
                                 answer->contains("成功") || said.trimmed().isEmpty();
        prompter.SystemMessage(
            unknownCard
                ? QStringLiteral("未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息")
                : said,
            QStringLiteral("请确认银行卡是否正确"), SystemIcon::Information);
        op.keepButtonsDisabled();
        LockNumber();
        // The number stays locked while bank and remark open; the remark also turns white to show
        // it is editable.
        bank_->setEnabled(true);
        remark_->setEnabled(true);
        SetBoxFill(remark_, Palette::Surface);
        stage_ = Stage::ManualEntry;
    }
}

void BankCardDialog::BindBankCard() {
    AccountState& account = context_.account;
    Prompter& prompter = context_.prompter;
    const QString number = number_->value();
    const QString bank = BankText();
    const QString remark = remark_->value();
    // Binding can run in any stage; the only gate is that all three values are non-empty.
    if (number.isEmpty() || remark.isEmpty() || bank.isEmpty()) {
        prompter.SystemMessage(QStringLiteral("请完整填写提现银行卡信息"));
        return;
    }
    // The account holder's real name is shown so the user can check the card matches it. Any
    // answer but Ok sends nothing.
    if (prompter.SystemMessage(QStringLiteral("如果卡号错误或与您的姓名 ") + account.RealName +
                                   QStringLiteral(" 不匹配将导致提现失败\r\n"
                                                  "确认添加该银行卡为您的提现账号吗？"),
                               QStringLiteral("绑卡提示"), SystemIcon::Question,
                               SystemButtons::OkCancel) != SystemResult::Ok) {
        return;
    }
    ScriptOperation op(context_, this, {});
    op.failureTitle(QStringLiteral("绑定失败"));
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("bdyhk.php"),
                {account.UserName, account.LoginPassword, number, bank, remark});
    if (!answer) {
        return;
    }
    // Any answer other than "成功" is shown as the service wrote it.
    if (!answer->is("成功")) {
        prompter.SystemMessage(QString::fromStdString(answer->text()), QStringLiteral("错误"),
                               SystemIcon::Error);
        return;
    }
    prompter.SystemMessage(QStringLiteral("绑定成功"), QStringLiteral("成功"),
                           SystemIcon::Information);
    // The state is updated before ApplyAccountState, so what it applies includes the new card.
    account.BankCardNumber = number;
    account.BankName = bank;
    account.BankCardRemark = remark;
    ApplyAccountState(context_);
    // The dialog is accepted only while the operation reports its pane is still present.
    if (!op.paneGone()) {
        accept();
    }
}

}  // namespace velmora
