/*
 * Runs the statistics pane. BuildControls lays out the header, the value labels and an
 * eight-column sign-in table, then applies the stored grid colours and the logged-out look.
 * WriteAccountState copies texts and figures from the shared AccountState into the labels.
 * WriteSessionState always disables the table and, for a logged-out session, puts placeholder
 * texts back. RefreshSignInRecords and SetSignature call server scripts, store the results in
 * AccountState and then show them. Only a successful refresh enables the table, and that in turn
 * lets a double click open the colours dialog.
 */
#include "records/StatisticsPane.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>
#include <optional>

#include "payment/PaidOrder.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "records/PersonalizationDialog.h"
#include "records/SpendChartWindow.h"
#include "records/StoredColour.h"
#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/TextFields.h"
#include "ui/Artwork.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/ProgramFiles.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// The records field equals exactly this word when there are no sign-ins; the no-records picture is
// then shown instead of any rows.
const QString kNoRecordsWord = QStringLiteral("无记录");
constexpr int kMoodLimit = 100;  // GBK bytes

struct ColumnSpec {
    const char* title;
    int width;
};
// Titles and pixel widths in display order; the cells array built in RefreshSignInRecords and
// kSpecialColumns use the same indices. The widths add up to 853, just inside the 856-pixel table.
constexpr ColumnSpec kColumns[StatisticsPane::Columns] = {
    {"订单号", 125},   {"日期", 122},     {"签到收入", 100}, {"领取方式", 110},
    {"操作终端", 121}, {"入账账户", 100}, {"到账时间", 90},  {"状态 ", 85},
};
// The columns whose record text has the special colour: "签到收入" and "到账时间".
constexpr int kSpecialColumns[] = {2, 6};

// A count field that is a whole number, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
    bool ok = false;
    // Surrounding spaces are trimmed, so " 12 " gives 12. Unparsable text and negative numbers
    // such as "-3" give nothing.
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// A button on one coloured plate for every state, its caption white at alpha 200.
SkinPictureButton* PlateButton(QWidget* parent, const QRect& place, const QString& caption,
                               const QString& plate) {
    // The same plate picture serves every button state, scaled to the button's size, with a
    // 13-pixel caption.
    PictureButtonStyle style = SinglePictureButtonStyle(plate, place.size(), 13);
    style.captionColour = Palette::Faded(Palette::OnAccent, 200);
    return new SkinPictureButton(parent, place, caption, style);
}

// The text is left empty here; it is set later by ShowSignInValues or WriteSessionState.
SkinLabel* ValueLabel(QWidget* parent, const QPoint& at, const QColor& colour) {
    LabelStyle style;
    style.colour = colour;
    style.fontFamily = Palette::Face();
    style.pixelSize = 18;
    style.bold = true;
    return new SkinLabel(parent, QRect(at, QSize(120, 24)), QString(), style);
}

}  // namespace

int DaysOfUse(const QString& registrationDate, const QDate& today) {
    const QDate registered =
        QDate::fromString(registrationDate.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!registered.isValid() || !today.isValid()) {
        return 0;
    }
    // daysTo is negative for a date that lies ahead, so it is clamped to 0. A registration on the
    // day before today gives 1.
    return static_cast<int>(std::max<qint64>(0, registered.daysTo(today)));
}

// The defaults folder is the directory holding the "configure" entry, because QFileInfo::path
// drops the last path component.
StatisticsPane::StatisticsPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry),
      programFolder_(ProgramSettingsFolder(QStringLiteral("configure"))),
      defaultsFolder_(QFileInfo(ProgramFile(QStringLiteral("configure"))).path()) {}

void StatisticsPane::BuildControls() {
    auto* host =
        new SkinHost(this, QStringLiteral(":/client/records/background.svg"), QSize(886, 477));
    // The header artwork sits over the background. The avatar and labels created after it are
    // stacked above it because they are created later.
    new SkinImage(
        this, QRect(6, 5, 871, 176),
        RenderArtwork(QStringLiteral(":/client/records/statistics_header.svg"), QSize(871, 176)));
    avatar_ = new SkinImage(this, QRect(21, 7, 80, 79));
    avatar_->setFit(SkinImage::Fit::Stretch);

    LabelStyle name;
    name.fontFamily = Palette::Face();
    name.pixelSize = 16;
    name.bold = true;
    userName_ = new SkinLabel(this, QRect(126, 18, 200, 24), QString(), name);
    new SkinImage(this, QRect(125, 48, 24, 24),
                  RenderArtwork(QStringLiteral(":/client/records/small_icon.svg"), QSize(24, 24)));
    greeting_ = new SkinLabel(this, QRect(156, 50, 400, 20), QString(), Palette::Caption,
                              Palette::Face(), 12);

    autoSignIn_ = PlateButton(this, QRect(340, 32, 115, 30), QStringLiteral("自动签到设置"),
                              QStringLiteral(":/client/records/plate_orange.svg"));
    refresh_ = PlateButton(this, QRect(461, 32, 95, 30), QStringLiteral("刷新签到记录"),
                           QStringLiteral(":/client/records/plate_green.svg"));

    // "您的账户注册于 <date>已使用综合缴费的相关服务<days>天", the values coloured.
    auto* line = new QWidget(this);
    line->setGeometry(88, 102, 470, 22);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto part = [line, layout](const QString& text, const QColor& colour) {
        auto* label = new SkinLabel(line, QRect(0, 0, 10, 22), text, colour, Palette::Face(), 12);
        layout->addWidget(label);
        return label;
    };
    part(QStringLiteral("您的账户注册于 "), Palette::Caption);
    registration_ = part(QString(), Palette::Figure);
    part(QStringLiteral("已使用综合缴费的相关服务"), Palette::Caption);
    days_ = part(QString(), Palette::Figure);
    part(QStringLiteral("天"), Palette::Caption);
    layout->addStretch(1);

    mood_ = new SkinLabel(this, QRect(88, 135, 469, 16), QString(), Palette::Caption,
                          Palette::Face(), 12);
    moodLink_ = new SkinLinkLabel(this, QRect(84, 154, 56, 24), QStringLiteral("设置心情"),
                                  Palette::Accent, Palette::Accent, Palette::Face(), 12);

    total_ = ValueLabel(this, QPoint(584, 61), Palette::Figure);
    count_ = ValueLabel(this, QPoint(759, 61), Palette::Count);
    bestAmount_ = ValueLabel(this, QPoint(627, 145), Palette::Figure);
    bestDay_ = ValueLabel(this, QPoint(741, 145), Palette::Figure);
    bestDay_->setFontFace(Palette::Face(), 14);

    // Row 0 is a plain item row used as the header, so its background and text colour can be set
    // per item like the record rows.
    table_ = new QTableWidget(RecordRows + 1, Columns, this);
    table_->setGeometry(14, 195, 856, 274);
    table_->setAccessibleName(QStringLiteral("签到记录"));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setContextMenuPolicy(Qt::NoContextMenu);
    table_->setStyleSheet(QStringLiteral(
        "QTableWidget { border: 1px solid #e2e6eb; gridline-color: #e8ecf0; background: #ffffff;"
        " font-size: 12px; }"
        "QTableWidget::item:focus { border: none; }"));
    // Every cell gets an item up front. ClearRecordRows, ShowGridColour and RefreshSignInRecords
    // call item(row, column) and use the result without a null check.
    for (int row = 0; row <= RecordRows; ++row) {
        table_->setRowHeight(row, row == 0 ? 34 : 34);
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QTableWidgetItem(row == 0 ? QString::fromUtf8(kColumns[column].title)
                                                       : QString());
            item->setTextAlignment(Qt::AlignCenter);
            // Enabled only: items are neither selectable nor editable.
            item->setFlags(Qt::ItemIsEnabled);
            if (row == 0) {
                QFont font(Palette::Face());
                font.setPixelSize(13);
                item->setFont(font);
            }
            table_->setItem(row, column, item);
        }
    }
    for (int column = 0; column < Columns; ++column) {
        table_->setColumnWidth(column, kColumns[column].width);
    }
    // Clicks (and keys) never leave a cell marked; the right button does nothing at all.
    table_->viewport()->installEventFilter(this);
    connect(table_, &QTableWidget::currentCellChanged, this, [this] { table_->clearSelection(); });
    // OpenPersonalization does nothing while the table is disabled, which is the case after logout
    // and until a refresh succeeds.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { OpenPersonalization(); });

    noRecords_ = new SkinImage(
        this, QRect(360, 304, 117, 70),
        RenderArtwork(QStringLiteral(":/client/records/no_records.svg"), QSize(117, 70)));
    // The picture lies inside the table's area and the table was created first, so it must be
    // raised to be seen.
    noRecords_->raise();

    host->onClick([this](SkinControl& control) { OnClick(control); });
    ApplyGridColours();
    WriteSessionState(true);
}

// Right-button presses, releases and double clicks on the table's viewport are swallowed. A left
// or middle release clears the selection. All other events go to Pane::eventFilter.
bool StatisticsPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::RightButton) {
                    return true;
                }
                if (event->type() == QEvent::MouseButtonRelease) {
                    table_->clearSelection();
                }
                break;
            }
            default:
                break;
        }
    }
    return Pane::eventFilter(watched, event);
}

std::unique_ptr<SkinMenu> StatisticsPane::BuildPaneMenu() {
    auto menu = std::make_unique<SkinMenu>(this);
    menu->addEntry(QStringLiteral("消费统计"), QPixmap(), [this] { OpenSpendChart(); });
    return menu;
}

void StatisticsPane::contextMenuEvent(QContextMenuEvent* event) {
    // A fresh menu is built for each request. The temporary unique_ptr destroys it at the end of
    // this statement, after exec returns.
    BuildPaneMenu()->exec(event->globalPos());
}

SpendChartWindow* StatisticsPane::spendChart() const {
    // QPointer turns null once the chart window is destroyed, so this is null both before the
    // first opening and after the window goes away.
    return spendChart_.data();
}

void StatisticsPane::OpenSpendChart() {
    if (!context().account.LoggedIn) {
        context().prompter.SkinMessage(QStringLiteral("请登录后查看消费统计"), MessageButtons::Ok,
                                       QString(), MessageIcon::Information);
        return;
    }
    if (spendChart_) {
        spendChart_->raise();
        spendChart_->activateWindow();
        return;
    }
    // The window is shown before Load is called. The QPointer lets a later call reuse it while it
    // exists.
    spendChart_ = new SpendChartWindow(context(), context().panes.mainWindow);
    spendChart_->show();
    spendChart_->Load();
}

void StatisticsPane::OnClick(const SkinControl& control) {
    const AccountState& account = context().account;
    // While logged out, every click on the pane's controls is ignored.
    if (!account.LoggedIn) {
        return;
    }
    if (&control == autoSignIn_) {
        if (account.LevelName == Level::Personal) {
            context().prompter.SkinMessage(QStringLiteral("您当前的级别不能使用该功能"),
                                           MessageButtons::Ok, QString(), MessageIcon::Information);
            return;
        }
        // The request hook may be unset, in which case the click does nothing.
        if (const auto& open = context().panes.requests.openAutoSignIn) {
            open();
        }
    } else if (&control == moodLink_) {
        SetSignature();
    } else if (&control == refresh_) {
        RefreshSignInRecords();
    }
}

void StatisticsPane::SetSignature() {
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    // The prompt starts from the mood text currently shown and, after a rejected entry, from the
    // text just typed.
    QString text = mood_->text();
    for (;;) {
        const std::optional<QString> typed = prompter.InputText(
            QStringLiteral("心情设置"), QStringLiteral("心情内容限制在四十个字符以内"), text);
        if (!typed) {
            return;
        }
        text = *typed;
        const std::size_t bytes = GbkByteLength(text.toStdString());
        // Cancelling returns without a server call. An empty text or one over 100 GBK bytes asks
        // again; for example, 40 Chinese characters at two bytes each (80 bytes) pass, while 51 of
        // them (102 bytes) do not.
        if (bytes > 0 && bytes <= kMoodLimit) {
            break;
        }
    }
    ScriptOperation op(context(), this, {});
    op.refusalShownAs(MessageIcon::Information);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("shezhixinqing.php"),
                {account.UserName, account.LoginPassword, text}, ScriptOperation::Says("成功"));
    if (!answer) {
        return;
    }
    prompter.SkinMessage(QStringLiteral("心情设置成功"), MessageButtons::Ok, QString(),
                         MessageIcon::Information);
    // The account copy is updated only after the server has confirmed, so WriteAccountState later
    // shows the same text.
    account.MoodText = text;
    ShowMoodText(text);
}

void StatisticsPane::RefreshSignInRecords() {
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    ScriptOperation op(context(), this, {});
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("qiandaojilu.php"), {account.UserName, account.LoginPassword},
                [](const ServerResponse& said) { return said.field(1) == "成功"; });
    if (!answer) {
        return;
    }
    const std::optional<int> count = WholeNumber(answer->field(2));
    const std::optional<Money> total = AmountField(*answer, 3);
    // Count and total are both parsed before anything is written, so an answer with unusable
    // fields leaves AccountState and the labels unchanged.
    if (answer->fieldCount() < 6 || !count || !total) {
        // A success without its data: nothing is taken from it.
        op.refuse(IncompleteAnswerMessage);
        return;
    }
    if (!context().account.LoggedIn) {
        return;  // logged out while the answer was awaited
    }
    account.SignInCount = *count;
    account.SignInIncomeTotal = *total;
    account.SignInSummaryAmount = QString::fromStdString(answer->field(4));
    account.SignInSummaryText = QString::fromStdString(answer->field(5));
    ShowSignInValues();

    // Old rows are cleared first, so a shorter listing leaves no stale rows below it.
    ClearRecordRows();
    const QString records = QString::fromStdString(answer->field(6));
    if (records == kNoRecordsWord) {
        noRecords_->show();
    } else {
        // Records are separated by "*&*" and fields by '#'. Rows fill from 1 (row 0 is the header)
        // up to RecordRows; a record with fewer than five fields is skipped without using a row.
        int row = 1;
        for (const QString& record : records.split(QStringLiteral("*&*"))) {
            if (row > RecordRows) {
                break;
            }
            const QStringList parts = record.split(QLatin1Char('#'));
            if (parts.size() < 5) {
                continue;  // not a record
            }
            // For a time written as "yyyy-MM-dd HH:mm:ss", left(10) is the date and mid(11, 5) is
            // hours and minutes. The account and status columns are fixed texts.
            const QString time = parts.at(4);
            const QString cells[Columns] = {parts.at(0),     time.left(10),
                                            parts.at(3),     parts.at(1),
                                            parts.at(2),     QStringLiteral("信用账户"),
                                            time.mid(11, 5), QStringLiteral("成功")};
            for (int column = 0; column < Columns; ++column) {
                table_->item(row, column)->setText(cells[column]);
            }
            ++row;
        }
        noRecords_->hide();
    }
    // This is the only place that enables the table, which is what allows the colours dialog to
    // open.
    table_->setEnabled(true);
}

void StatisticsPane::OpenPersonalization() {
    if (!signInTable()->isEnabled()) {
        return;
    }
    {
        PersonalizationDialog dialog(*this, programFolder_, defaultsFolder_,
                                     context().panes.mainWindow);
        // The dialog is destroyed at the end of this block before the colours are re-read.
        // Whatever the file holds then replaces any colours the dialog showed as preview.
        dialog.exec();
    }
    ApplyGridColours();
}

void StatisticsPane::ApplyGridColours() {
    EnsureBuilt();
    // Key i takes entry i of the file's colours, so this relies on the array order following the
    // GridColourKey values.
    const GridColours colours = ReadGridColours(GridColourFile(programFolder_));
    for (int i = 0; i < GridColourCount; ++i) {
        ShowGridColour(static_cast<GridColourKey>(i),
                       ColourFromStored(colours[static_cast<std::size_t>(i)]));
    }
}

void StatisticsPane::ShowGridColour(GridColourKey key, const QColor& colour) {
    EnsureBuilt();
    // Only record rows 1..RecordRows are painted; the header row keeps its own colours.
    auto paintRows = [this, &colour](int column) {
        for (int row = 1; row <= RecordRows; ++row) {
            table_->item(row, column)->setForeground(colour);
        }
    };
    switch (key) {
        case GridColourKey::HeaderBackground:
            for (int column = 0; column < Columns; ++column) {
                table_->item(0, column)->setBackground(colour);
            }
            break;
        case GridColourKey::HeaderText:
            for (int column = 0; column < Columns; ++column) {
                table_->item(0, column)->setForeground(colour);
            }
            break;
        // Record text goes to columns 0, 1, 3, 4, 5 and 7; columns 2 and 6 take SpecialText
        // instead.
        case GridColourKey::RecordText:
            for (int column = 0; column < Columns; ++column) {
                if (std::find(std::begin(kSpecialColumns), std::end(kSpecialColumns), column) ==
                    std::end(kSpecialColumns)) {
                    paintRows(column);
                }
            }
            break;
        case GridColourKey::SpecialText:
            for (int column : kSpecialColumns) {
                paintRows(column);
            }
            break;
        case GridColourKey::UserName:
            userName_->setTextColour(colour);
            break;
        case GridColourKey::Mood:
            mood_->setTextColour(colour);
            break;
    }
}

void StatisticsPane::SetProgramFolder(const QString& folder) {
    programFolder_ = folder;
    // Both the settings and the defaults are then looked up under the same folder.
    defaultsFolder_ = folder;
    // Building reads the colours from the folder then.
    if (IsBuilt()) {
        ApplyGridColours();
    }
}

void StatisticsPane::ShowMoodText(const QString& mood) {
    EnsureBuilt();
    mood_->setText(mood);
}

void StatisticsPane::ShowAvatar(const QByteArray& picture) {
    EnsureBuilt();
    // The requested bytes are kept even when they fail to decode. This lets WriteAccountState skip
    // the unchanged bytes instead of retrying them each time.
    shownAvatar_ = picture;
    if (picture.isEmpty() || !avatar_->setImage(picture)) {
        avatar_->setImage(DefaultAvatarPng());
    }
}

void StatisticsPane::ShowSignInValues() {
    const AccountState& account = context().account;
    // Figures come from AccountState, so this shows whatever the last refresh or login stored
    // there.
    count_->setText(QString::number(account.SignInCount) + QStringLiteral("次"));
    total_->setText(ShortestAmount(account.SignInIncomeTotal) + QStringLiteral("元"));
    bestAmount_->setText(account.SignInSummaryAmount + QStringLiteral("元"));
    bestDay_->setText(account.SignInSummaryText);
}

void StatisticsPane::WriteAccountState() {
    const AccountState& account = context().account;
    ShowSignInValues();
    // The name, greeting, registration and days are written whether or not the session is logged
    // in. Mood and avatar are written only while logged in.
    registration_->setText(account.RegistrationDate);
    days_->setText(
        QString::number(DaysOfUse(account.RegistrationDate, context().clock.Now().date())));
    greeting_->setText(QStringLiteral("亲爱的") + account.RealName +
                       QStringLiteral("欢迎您回来.."));
    userName_->setText(account.UserName);
    if (account.LoggedIn) {
        ShowMoodText(account.MoodText);
        // Decoded again only when the account's picture changed.
        if (account.Avatar != shownAvatar_) {
            ShowAvatar(account.Avatar);
        }
    }
}

void StatisticsPane::ClearRecordRows() {
    // Only the text is cleared; the colours painted on the items stay.
    for (int row = 1; row <= RecordRows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            table_->item(row, column)->setText(QString());
        }
    }
}

void StatisticsPane::WriteSessionState(bool loggedOut) {
    // Buttons and the mood link follow the session. The table is disabled in both cases, and only
    // RefreshSignInRecords enables it again.
    autoSignIn_->setEnabled(!loggedOut);
    refresh_->setEnabled(!loggedOut);
    moodLink_->setVisible(!loggedOut);
    if (loggedOut) {
        ClearRecordRows();
        total_->setText(QStringLiteral("0元"));
        count_->setText(QStringLiteral("0次"));
        bestAmount_->setText(QStringLiteral("0元"));
        bestDay_->setText(QStringLiteral("无"));
        userName_->setText(QStringLiteral("未登录"));
        greeting_->setText(QStringLiteral("请登录后使用相关服务.."));
        registration_->setText(QStringLiteral("0000:00:00"));
        days_->setText(QStringLiteral("0"));
        mood_->setText(QString());
        noRecords_->hide();
        // An empty picture shows the default avatar and empties shownAvatar_, so the next login's
        // avatar is decoded again.
        ShowAvatar({});
    }
    table_->setEnabled(false);
}

}  // namespace velmora
