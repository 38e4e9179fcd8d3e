/*
 * Builds the ID-card page and runs its two-step flow. The free lookup checks the boxes, clears the
 * results, reads the outside page through FetchIdCardPage and fills the six result labels: the
 * typed name and number go beside the page's sex, birth date and issuing place, with "待查询" as the
 * verdict. Only then is the paid button enabled. The paid check accepts only a name and number
 * equal to what the lookup shows, and hands off to the payment dialog through the verification
 * pane; the pane later calls ShowCheckResult with the checked order. showsPhoto_ records that a
 * paid photo is on screen, so the next lookup asks before clearing it.
 */
#include "queries/IdCardQueryPage.h"

#include <QEvent>

#include "payment/PaidOrder.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "protocol/Transport.h"
#include "queries/VerificationPane.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Constants.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {}  // namespace

// Built once, on the first call; each call returns a copy of that same pixmap.
QPixmap IdCardQueryPage::Placeholder() {
    static const QPixmap placeholder(QStringLiteral(":/client/queries/portrait_placeholder.gif"));
    return placeholder;
}

IdCardQueryPage::IdCardQueryPage(ClientContext& context, QWidget* parent)
    : VerificationPage(context, parent) {
    QWidget* input = AddFrame(
        QRect(5, 3, 712, 190),
        QStringLiteral(" 提示：该数据由公安部提供，仅用于核查身份证信息真伪,不得做其他非法用途！"));
    // The boxes and buttons are placed on the page, over the frame.
    AddLabel(this, QPoint(16, 45), QStringLiteral("姓名："));
    name_ = AddBox(this, QRect(105, 46, 107, 24), QStringLiteral("姓名"));
    AddLabel(this, QPoint(272, 45), QStringLiteral("身份证号："));
    idNumber_ = AddBox(this, QRect(355, 46, 232, 24), QStringLiteral("身份证号"));
    // Overrides the 60-character limit that AddBox sets; 18 is the longer of the two lengths
    // FetchIdCardPage accepts.
    idNumber_->setMaxLength(18);
    free_ = AddButton(this, QRect(96, 83, 160, 24), QStringLiteral("免费查询基础信息"));
    AddLabel(this, QPoint(16, 120), QStringLiteral("查询费用："));
    AddLabel(this, QPoint(96, 120), QStringLiteral("2元一次"), Palette::Price);
    paid_ = AddButton(this, QRect(96, 151, 160, 24), QStringLiteral("付费查询真伪与照片"));
    // Keeps the frame beneath every other child of the page, so the labels, boxes and buttons
    // placed over it on the page stay visible and clickable.
    input->lower();

    QWidget* result =
        AddFrame(QRect(5, 199, 712, 258),
                 QStringLiteral(" 身份证查询结果-以下信息来源于公民身份证查询系统数据"));
    AddLabel(result, QPoint(20, 44), QStringLiteral("身份证头像"));
    photo_ = new SkinImage(result, QRect(20, 68, 111, 138), Placeholder(), Palette::Backdrop);
    photo_->setFit(SkinImage::Fit::Scale);
    photo_->setAccessibleName(QStringLiteral("身份证头像"));
    // Three rows in two columns: each value label starts at its row's valueX, on the caption's y,
    // and is 180 wide.
    const struct {
        Value which;
        QPoint caption;
        const char* text;
        int valueX;
    } rows[] = {
        {Name, {143, 68}, "姓名：", 210},           {IdNumber, {143, 116}, "身份证号：", 210},
        {Verdict, {143, 165}, "真伪：", 210},       {Sex, {392, 68}, "性别：", 480},
        {BirthDate, {392, 116}, "出生日期：", 480}, {IssuingPlace, {392, 165}, "发证机关：", 480},
    };
    for (const auto& row : rows) {
        AddLabel(result, row.caption, QString::fromUtf8(row.text));
        // Each of the six Value entries appears once in rows, so no slot of values_ stays null;
        // ClearResults and value() rely on that.
        values_[static_cast<std::size_t>(row.which)] =
            new SkinLabel(result, QRect(row.valueX, row.caption.y(), 180, 24), QString(),
                          Palette::Value, Palette::Face(), 13);
    }
    auto* notice = new SkinLabel(
        result, QRect(0, 225, 709, 18),
        QStringLiteral("禁止将本页面查询结果分享，为保护他人隐私，我司只保存查询扣费记录，"
                       "不保存查询结果。"),
        Palette::Warning, Palette::Face(), 12);
    notice->setAlignment(Qt::AlignCenter);

    idNumber_->installEventFilter(this);
    // Enter in either box runs the free lookup.
    connect(name_, &QLineEdit::returnPressed, free_, &SkinControl::activate);
    connect(idNumber_, &QLineEdit::returnPressed, free_, &SkinControl::activate);
    // Clicks are told apart by the control's address; any other control on the page does nothing
    // here.
    host()->onClick([this](SkinControl& control) {
        if (&control == free_) {
            LookUpIdCardBasics();
        } else if (&control == paid_) {
            StartPaidIdCardCheck();
        }
    });
}

QString IdCardQueryPage::kind() const {
    return OrderKind::IdCard;
}

QWidget* IdCardQueryPage::restingFocus() const {
    return free_;
}

// The hint text is left alone while it shows, and the value is set only when uppercasing changes
// it, e.g. "…123x" becomes "…123X". The event always goes on to the base filter, so focus-out is
// never swallowed.
bool IdCardQueryPage::eventFilter(QObject* watched, QEvent* event) {
    // An ID number is shown and queried with a capital X.
    if (watched == idNumber_ && event->type() == QEvent::FocusOut && !idNumber_->showsHint()) {
        const QString upper = idNumber_->value().toUpper();
        if (upper != idNumber_->value()) {
            idNumber_->setValue(upper);
        }
    }
    return VerificationPage::eventFilter(watched, event);
}

// StartPaidIdCardCheck opens the dialog only after ShowsLookupOf has found these labels equal to
// the boxes.
void IdCardQueryPage::FillOrder(PendingOrder& order) const {
    // The paid check verifies what the free lookup showed, beside which its verdict stands.
    order.personName = value(Name)->text();
    order.idNumber = value(IdNumber)->text();
}

bool IdCardQueryPage::ShowsLookupOf(const QString& name, const QString& idNumber) const {
    // The name must match exactly; the ID number ignores case, so a box still holding "…x" matches
    // a label showing "…X".
    return value(Name)->text() == name &&
           value(IdNumber)->text().compare(idNumber, Qt::CaseInsensitive) == 0;
}

// Logging in does not enable the paid button; only a successful LookUpIdCardBasics turns it on.
void IdCardQueryPage::SetSessionState(bool loggedOut) {
    free_->setEnabled(!loggedOut);
    // The paid check waits for a successful free lookup.
    paid_->setEnabled(false);
}

// The colour is reset too, because the lookup paints the verdict in Palette::Accent.
void IdCardQueryPage::ClearResults() {
    for (SkinLabel* label : values_) {
        label->setText(QString());
        label->setTextColour(Palette::Value);
    }
    photo_->setPixmap(Placeholder());
    showsPhoto_ = false;
}

void IdCardQueryPage::LookUpIdCardBasics() {
    // The checks run in this order. An empty box gets the focus, the name box first, and nothing
    // else happens.
    if (!context().account.LoggedIn) {
        return;
    }
    if (name_->isEmptyOrHint()) {
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (idNumber_->isEmptyOrHint()) {
        idNumber_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Asks only while a paid photo is shown; Cancel leaves the old result, photo included, as it
    // was.
    if (showsPhoto_ &&
        context().prompter.SystemMessage(
            QStringLiteral("本次查询将会清除上次的查询内容,是否确认操作？"), QStringLiteral("提示"),
            SystemIcon::Question, SystemButtons::OkCancel) != SystemResult::Ok) {
        return;
    }
    // Cleared before the fetch, so a failed lookup leaves the result area empty instead of showing
    // the previous person.
    ClearResults();
    const std::optional<IdCardBasics> basics = FetchIdCardPage(idNumber_->value());
    if (!basics) {
        return;
    }
    value(Sex)->setText(basics->sex);
    value(BirthDate)->setText(basics->birthDate);
    value(IssuingPlace)->setText(basics->issuingPlace);
    value(Name)->setText(name_->value());
    value(IdNumber)->setText(idNumber_->value());
    value(Verdict)->setText(QStringLiteral("待查询"));
    value(Verdict)->setTextColour(Palette::Accent);
    photo_->setPixmap(Placeholder());
    paid_->setEnabled(true);
}

std::optional<IdCardBasics> IdCardQueryPage::FetchIdCardPage(const QString& idNumber) {
    // Only a GbkByteLength of 15 or 18 reaches the network; any other length is refused with a
    // message before anything is fetched.
    const std::size_t length = GbkByteLength(idNumber.toStdString());
    if (length != 15 && length != 18) {
        context().prompter.SystemMessage(QStringLiteral("请输入15或18位有效身份证号码"));
        paid_->setEnabled(false);
        return std::nullopt;
    }
    const std::string page =
        context().transport.FetchUrl(IdCardPageUrl(context().endpoints, idNumber));
    // An empty result from the scrape, whatever went wrong with the page, is reported as a wrongly
    // filled number.
    std::optional<IdCardBasics> basics = ScrapeIdCardPage(CutAtZero(page));
    if (!basics) {
        context().prompter.SystemMessage(QStringLiteral("身份证号码填写有误"));
        paid_->setEnabled(false);
    }
    return basics;
}

void IdCardQueryPage::StartPaidIdCardCheck() {
    // Same gate as StartPaidVerification, plus one step: the boxes must still equal what the
    // lookup showed.
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    if (account.LevelName == Level::Personal) {
        context().prompter.SkinMessage(QStringLiteral("当前级别不能使用该功能"), MessageButtons::Ok,
                                       {}, MessageIcon::Information);
        return;
    }
    if (name_->isEmptyOrHint() || idNumber_->isEmptyOrHint()) {
        return;
    }
    // Boxes edited since the lookup: a paid check of what they hold now would stand under the
    // name and number the lookup showed.
    if (!ShowsLookupOf(name_->value(), idNumber_->value())) {
        context().prompter.SkinMessage(QStringLiteral("姓名或身份证号已修改,请先免费查询基础信息"),
                                       MessageButtons::Ok, {}, MessageIcon::Information);
        return;
    }
    // Disabled before the credit test. Only the shortfall branch below turns it back on, so the
    // user can top up and retry against the same lookup.
    paid_->setEnabled(false);
    if (account.AvailableCredit >= VerificationFee) {
        // One paid check per free lookup: the button stays disabled whatever the outcome.
        if (VerificationPane* pane = context().panes.verification) {
            PaymentPasswordDialog::Open(context(), *pane, kind());
        }
        return;
    }
    context().prompter.SkinMessage(QStringLiteral("信用点账户余额不足"), MessageButtons::Ok, {},
                                   MessageIcon::Warning);
    paid_->setEnabled(true);
}

void IdCardQueryPage::ShowCheckResult(const PendingOrder& checked, const QString& verdict,
                                      const QByteArray& photo) {
    // When the labels match, the verdict keeps the lookup's Palette::Accent colour; after the
    // ClearResults below it shows in Palette::Value instead.
    if (!ShowsLookupOf(checked.personName, checked.idNumber)) {
        // Another lookup ran while the check was open: the verdict goes beside the inputs it
        // is about, and that lookup's details (of another number) go.
        ClearResults();
        value(Name)->setText(checked.personName);
        value(IdNumber)->setText(checked.idNumber);
        paid_->setEnabled(false);
    }
    value(Verdict)->setText(verdict);
    // An empty photo, or one setImage rejects, leaves the placeholder and showsPhoto_ false, so
    // the next lookup clears without asking.
    if (!photo.isEmpty() && photo_->setImage(photo)) {
        showsPhoto_ = true;
    } else {
        photo_->setPixmap(Placeholder());
        showsPhoto_ = false;
    }
}

}  // namespace velmora
