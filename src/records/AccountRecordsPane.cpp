/*
 * Builds the "账户记录" pane and runs its searches: a kind list, a span list, an order-number box and
 * two date boxes sit above a tree list of records. SearchRecords sends the chosen criteria to
 * chaxun.php through a ScriptOperation, reads the answer with ReadRecordListing, and fills the
 * list while keeping `rows_` in the same order as its top-level items. Alongside, `listedKind_`,
 * `listedFrom_` and `listedTo_` remember what was listed, for copying, column fitting and export
 * names. Row actions added through AddRowAction live in `rowActions_` and become both context-menu
 * entries and list shortcuts; all of them act on the row that currentRecord finds by index.
 */
#include "records/AccountRecordsPane.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

#include "protocol/Response.h"
#include "records/OrderRowActions.h"
#include "records/Receipt.h"
#include "records/ReceiptOutput.h"
#include "records/RecordRows.h"
#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// Date boxes show and edit a day as a four-digit year, two-digit month and two-digit day joined by
// dashes.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The list's colours: black text on white, the selection in the toolkit blue (0, 136, 255) at
// two strengths, alternate rows in grey 236 at a fifth, the header text grey 96.
const QString kListStyle = QStringLiteral(
    "QTreeWidget { border: 1px solid #e6e6e6; background: #ffffff; color: #000000;"
    " alternate-background-color: rgba(236, 236, 236, 50); font-size: 11px; }"
    "QTreeWidget::item { height: 26px; padding-left: 0px; }"
    "QTreeWidget::item:hover { background: rgba(0, 136, 255, 40); }"
    "QTreeWidget::item:selected { background: rgba(0, 136, 255, 100); color: #000000; }"
    "QTreeWidget::item:selected:active { background: rgba(0, 136, 255, 200); color: #ffffff; }"
    "QHeaderView::section { background: #f3f5f8; color: #606060; border: none;"
    " border-right: 1px solid #e2e6eb; border-bottom: 1px solid #e2e6eb; height: 28px;"
    " padding-left: 4px; font-size: 12px; }");

// The box sits 5 px right of and 6 px below its frame panel's corner and has a transparent
// background, so the panel's fill, which SetDateBoxesEnabled recolours, shows behind it; it starts
// at `today` with a calendar popup.
QDateEdit* MakeDateBox(QWidget* parent, const QRect& frame, const QDate& today) {
    auto* box = new QDateEdit(today, parent);
    box->setGeometry(frame.x() + 5, frame.y() + 6, 88, 15);
    box->setDisplayFormat(kDateFormat);
    box->setCalendarPopup(true);
    box->setFrame(false);
    box->setStyleSheet(QStringLiteral(
        "QDateEdit { background: transparent; color: #404040; font-size: 12px; border: none; }"
        "QDateEdit:disabled { color: #a0a0a0; }"));
    return box;
}

// The days a search covered, for the name of an export.
std::pair<QDate, QDate> SearchedDays(const QString& span, const QDate& today, const QDate& start,
                                     const QDate& end) {
    // Spans count both ends: "最近一周" is today and the six days before it (seven days), and "最近三十天"
    // runs from today minus 29 days to today (thirty days). Any other text, the custom span
    // included, takes the two date boxes as they are.
    if (span == QStringLiteral("今天")) {
        return {today, today};
    }
    if (span == QStringLiteral("昨天")) {
        return {today.addDays(-1), today.addDays(-1)};
    }
    if (span == QStringLiteral("最近一周")) {
        return {today.addDays(-6), today};
    }
    if (span == QStringLiteral("最近三十天")) {
        return {today.addDays(-29), today};
    }
    return {start, end};
}

// The day of a row's first date-time cell (the record found by its number).
QDate RowDay(const RecordRow& row, const QDate& otherwise) {
    // Cells are tried in order, trimmed, and the first that parses as a full date and time gives
    // the day; a row with none gives `otherwise`.
    for (const QString& cell : row.cells) {
        const QDateTime time =
            QDateTime::fromString(cell.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (time.isValid()) {
            return time.date();
        }
    }
    return otherwise;
}

}  // namespace

AccountRecordsPane::AccountRecordsPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {
    // The list's entries are the pane's own; their shortcuts come with the list.
    auto hasReceipt = [](const RecordRow& row) { return ReceiptOfRow(row, QString()).has_value(); };
    // No `applies` test, so copying is offered for any current row, with the platform's copy keys.
    AddRowAction(
        QStringLiteral("复制"), [this](const RecordRow&) { CopyRecord(); }, {}, QKeySequence::Copy);
    AddRowAction(
        QStringLiteral("打印小票…"), [this](const RecordRow&) { PrintRecordReceipt(); }, hasReceipt,
        QKeySequence::Print);
    AddRowAction(
        QStringLiteral("保存小票为PDF…"), [this](const RecordRow&) { SaveRecordReceipt(); },
        hasReceipt);
    AddOrderRowActions(context, *this);
}

void AccountRecordsPane::BuildControls() {
    // The host draws the pane's background and reports clicks on its controls, which are routed to
    // OnClick further down.
    auto* host =
        new SkinHost(this, QStringLiteral(":/client/records/background.svg"), QSize(886, 477));
    new SkinPanel(this, QRect(2, 5, 330, 50), Palette::Surface, Palette::Rule);
    new SkinPanel(this, QRect(335, 5, 450, 50), Palette::Surface, Palette::Rule);
    new SkinLabel(this, QRect(12, 21, 74, 16), QStringLiteral("查询类型："), Palette::Caption);
    kinds_ = new SkinComboBox(this, QRect(86, 15, 115, 30), RecordKinds());
    kinds_->setAccessibleName(QStringLiteral("查询类型"));

    // The order-number frame starts locked; only OnRecordKindChanged unlocks it, when the
    // order-number kind is chosen.
    orderFrame_ =
        new SkinPanel(this, QRect(207, 17, 113, 27), Palette::LockedFill, Palette::ChoiceFrame);
    // No frame colour and a transparent fill, so the edit shows the frame panel behind it.
    EditStyle edit;
    edit.frame = QColor();
    edit.fill = QColor(Qt::transparent);
    orderNumber_ = new HintEdit(this, QRect(212, 18, 100, 25), QString(), false, edit);
    orderNumber_->setMaxLength(32);
    orderNumber_->setAccessibleName(QStringLiteral("订单号"));

    new SkinLabel(this, QRect(341, 21, 74, 16), QStringLiteral("订单时间："), Palette::Caption);
    spans_ = new SkinComboBox(this, QRect(415, 15, 100, 30), RecordSpans());
    spans_->setAccessibleName(QStringLiteral("订单时间"));

    // "Today" comes from the context's clock, the same source SearchRecords later uses for span
    // checks and export days.
    const QDate today = context().clock.Now().date();
    startFrame_ =
        new SkinPanel(this, QRect(536, 16, 97, 27), Palette::LockedFill, Palette::ChoiceFrame);
    startDate_ = MakeDateBox(this, startFrame_->geometry(), today);
    startDate_->setAccessibleName(QStringLiteral("起始日期"));
    new SkinImage(this, QRect(643, 22, 8, 15),
                  RenderArtwork(QStringLiteral(":/client/records/separator.svg"), QSize(8, 15)));
    endFrame_ =
        new SkinPanel(this, QRect(662, 16, 97, 27), Palette::LockedFill, Palette::ChoiceFrame);
    endDate_ = MakeDateBox(this, endFrame_->geometry(), today);
    endDate_->setAccessibleName(QStringLiteral("结束日期"));

    search_ = new SkinPictureButton(
        this, QRect(792, 7, 80, 44), QString(),
        ImageButtonStyle(QStringLiteral(":/client/records/search"), QSize(80, 44)));
    search_->setAccessibleName(QStringLiteral("搜索"));

    list_ = new QTreeWidget(this);
    list_->setGeometry(0, 60, 886, 410);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAccessibleName(QStringLiteral("账户记录"));
    // Columns keep the widths RecordColumns gives them; FitColumns widens them after each search.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsMovable(false);
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setStyleSheet(kListStyle);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is rebuilt on each request, so its enabled entries match the row that is current at
    // that moment.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<SkinMenu> menu = BuildRecordMenu();
        menu->exec(list_->viewport()->mapToGlobal(at));
    });
    // AddRowAction installs a shortcut only once the pane is built, so the actions added before
    // this point get theirs here.
    for (const RowAction& action : rowActions_) {
        InstallRowShortcut(action.caption, action.run, action.applies, action.shortcut);
    }

    connect(kinds_, &SkinComboBox::currentIndexChanged, this, [this] { OnRecordKindChanged(); });
    connect(spans_, &SkinComboBox::currentIndexChanged, this, [this] { OnTimeSpanChanged(); });
    // Enter searches only while the search button is enabled, the same condition SearchRecords
    // checks.
    connect(orderNumber_, &QLineEdit::returnPressed, this, [this] {
        if (search_->isEnabled()) {
            SearchRecords();
        }
    });
    host->onClick([this](SkinControl& control) { OnClick(control); });

    // The pane starts as if logged out, with dates and order number locked and the columns of the
    // first kind.
    SetDateBoxesEnabled(false);
    orderFrame_->setEnabled(false);
    orderNumber_->setEnabled(false);
    SetRecordColumns(kinds_->currentText());
    WriteSessionState(true);
}

void AccountRecordsPane::OnClick(const SkinControl& control) {
    if (&control == search_) {
        SearchRecords();
    }
}

// The list is hidden while its columns are replaced and its rows are dropped; columns of width 0
// are hidden.
void AccountRecordsPane::SetRecordColumns(const QString& kind) {
    EnsureBuilt();
    list_->hide();
    ClearRows();
    const std::vector<RecordColumn>& columns = RecordColumns(kind);
    list_->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const RecordColumn& column : columns) {
        titles.append(column.title);
    }
    list_->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list_->setColumnWidth(i, columns[static_cast<std::size_t>(i)].width);
        list_->setColumnHidden(i, columns[static_cast<std::size_t>(i)].width == 0);
    }
    list_->show();
}

void AccountRecordsPane::SetDateBoxesEnabled(bool enabled) {
    startDate_->setEnabled(enabled);
    endDate_->setEnabled(enabled);
    const QColor fill = enabled ? Palette::Surface : Palette::LockedFill;
    startFrame_->setColours(fill, Palette::ChoiceFrame);
    endFrame_->setColours(fill, Palette::ChoiceFrame);
}

void AccountRecordsPane::OnTimeSpanChanged() {
    EnsureBuilt();
    // Only the custom span lets the user pick the dates.
    SetDateBoxesEnabled(spans_->currentText() == CustomSpan);
}

void AccountRecordsPane::OnRecordKindChanged() {
    EnsureBuilt();
    // For the order-number kind the span and dates are locked and the columns are left as they
    // were; the answer to the search chooses them.
    if (kinds_->currentText() == OrderNumberKind) {
        orderFrame_->setEnabled(true);
        orderFrame_->setColours(Palette::Surface, Palette::ChoiceFrame);
        orderNumber_->setEnabled(true);
        SetDateBoxesEnabled(false);
        spans_->setEnabled(false);
        orderNumber_->setFocus(Qt::OtherFocusReason);
        return;
    }
    orderFrame_->setEnabled(false);
    orderFrame_->setColours(Palette::LockedFill, Palette::ChoiceFrame);
    orderNumber_->setEnabled(false);
    // Leaving the order-number kind restores the date boxes according to the span currently
    // chosen.
    SetDateBoxesEnabled(spans_->currentText() == CustomSpan);
    spans_->setEnabled(true);
    SetRecordColumns(kinds_->currentText());
}

void AccountRecordsPane::ClearRows() {
    // The list and `rows_` are cleared together so that currentRecord's index keeps matching.
    list_->clear();
    rows_.clear();
}

// Every column at least as wide as the seed gives it, and as wide as its title and its longest
// cell need, so that a whole order number can be read.
void AccountRecordsPane::FitColumns() {
    // Columns are fitted to the kind the rows were listed as. Worked case: with a seed of 80,
    // contents needing 130 px give 130, while contents needing 50 px fall back to 80. Zero-width
    // columns are skipped and stay hidden.
    const std::vector<RecordColumn>& columns = RecordColumns(listedKind_);
    for (int i = 0; i < list_->columnCount() && i < static_cast<int>(columns.size()); ++i) {
        const int seed = columns[static_cast<std::size_t>(i)].width;
        if (seed == 0) {
            continue;
        }
        list_->resizeColumnToContents(i);
        if (list_->columnWidth(i) < seed) {
            list_->setColumnWidth(i, seed);
        }
    }
}

void AccountRecordsPane::SearchRecords() {
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    // A search needs a login and an enabled button, whichever way it was started.
    if (!account.LoggedIn || !searchButton()->isEnabled()) {
        return;
    }
    const QString kind = kinds_->currentText();
    const QString span = spans_->currentText();
    const QDate start = startDate_->date();
    const QDate end = endDate_->date();
    auto refuse = [&prompter](const QString& message) {
        prompter.SystemMessage(message, QStringLiteral("提示"), SystemIcon::Warning);
    };
    if (span == CustomSpan) {
        if (const std::optional<QString> refusal =
                CustomSpanRefusal(start, end, context().clock.Now())) {
            refuse(*refusal);
            return;
        }
    }
    const QString orderNumber = orderNumber_->value();
    // Under the order-number kind the number must be exactly 16 characters; "123" is refused
    // before anything is sent.
    if (kind == OrderNumberKind && orderNumber.size() != 16) {
        refuse(QStringLiteral("请输入正确的订单号"));
        return;
    }

    // The operation is tied to the search button; once it reports the pane gone, nothing of the
    // pane is touched.
    ScriptOperation op(context(), search_);
    const std::optional<ServerResponse> answer = op.call(
        QStringLiteral("chaxun.php"), {account.UserName, account.LoginPassword, kind, span,
                                       SpanStartText(start), SpanEndText(end), orderNumber});
    if (op.paneGone()) {
        return;
    }
    // A missing answer has already been reported by the operation.
    if (!answer) {
        // Already told.
    } else if (answer->is("没有找到记录")) {
        refuse(QStringLiteral("没有找到相关记录"));
    } else if (!answer->contains("查找完成")) {
        refuse(QString::fromStdString(answer->text()));
    } else {
        RecordListing listing = ReadRecordListing(QString::fromStdString(answer->text()));
        // For an order-number search the listing's header names the kind, which sets the columns;
        // when it names none, the columns and `listedKind_` stay unchanged.
        if (kind == OrderNumberKind) {
            const QString shown = RecordKindOfWord(listing.header);
            if (!shown.isEmpty()) {
                SetRecordColumns(shown);
                listedKind_ = shown;
            }
        } else {
            listedKind_ = kind;
        }
        list_->setUpdatesEnabled(false);
        ClearRows();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(listing.rows.size()));
        for (const RecordRow& row : listing.rows) {
            // Each cell doubles as its tooltip, so text cut off by a narrow column can still be
            // read.
            auto* item = new QTreeWidgetItem(row.cells);
            for (int i = 0; i < row.cells.size(); ++i) {
                item->setToolTip(i, row.cells.at(i));
            }
            items.append(item);
        }
        list_->addTopLevelItems(items);
        // `rows_` is filled in the same order as the items, so row i of the list is `rows_[i]`.
        rows_ = std::move(listing.rows);
        const QDate today = context().clock.Now().date();
        std::tie(listedFrom_, listedTo_) = SearchedDays(span, today, start, end);
        if (kind == OrderNumberKind && !rows_.empty()) {
            // A single order's export name uses the day found in its first row rather than the
            // span.
            listedFrom_ = listedTo_ = RowDay(rows_.front(), today);
        }
        FitColumns();
        list_->setUpdatesEnabled(true);
    }
    // The button comes back only while someone is logged in (a logout may have come between).
    if (!context().account.LoggedIn) {
        op.keepButtonsDisabled();
    }
}

void AccountRecordsPane::AddRowAction(const QString& caption, RowHandler run, RowTest applies,
                                      const QKeySequence& shortcut) {
    // A pane not built yet installs the shortcut with its list.
    if (IsBuilt()) {
        InstallRowShortcut(caption, run, applies, shortcut);
    }
    rowActions_.push_back({caption, std::move(run), std::move(applies), shortcut});
}

void AccountRecordsPane::InstallRowShortcut(const QString& caption, const RowHandler& run,
                                            const RowTest& applies, const QKeySequence& shortcut) {
    // Without a shortcut the action exists only as a menu entry.
    if (shortcut.isEmpty()) {
        return;
    }
    // The action belongs to the list and fires only while the list or a child has the focus; the
    // row and `applies` are checked when it fires, so a shortcut on a row without a receipt does
    // nothing.
    auto* action = new QAction(caption, list_);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, run, applies] {
        const RecordRow* row = currentRecord();
        if (row && (!applies || applies(*row))) {
            run(*row);
        }
    });
    list_->addAction(action);
}

std::unique_ptr<SkinMenu> AccountRecordsPane::BuildRecordMenu() {
    auto menu = std::make_unique<SkinMenu>(recordList());
    const RecordRow* row = currentRecord();
    for (const RowAction& action : rowActions_) {
        // The handler is copied into the entry, so the menu does not depend on `rowActions_`
        // staying put.
        const RowHandler run = action.run;
        const int entry = menu->addEntry(action.caption, QPixmap(), [this, run] {
            // The row is looked up again: the menu's wait may have let the list change.
            if (const RecordRow* current = currentRecord()) {
                run(*current);
            }
        });
        // Row entries are disabled without a current row or when `applies` rejects it; the export
        // entries below are always enabled, and ExportRecords itself refuses an empty list.
        const bool available = row && (!action.applies || action.applies(*row));
        menu->setEntryState(entry, available ? SkinMenu::Enabled : SkinMenu::Disabled);
    }
    menu->addSeparator();
    menu->addEntry(QStringLiteral("导出为Excel…"), QPixmap(),
                   [this] { ExportRecords(ExportFormat::Xlsx); });
    menu->addEntry(QStringLiteral("导出为CSV…"), QPixmap(),
                   [this] { ExportRecords(ExportFormat::Csv); });
    return menu;
}

const RecordRow* AccountRecordsPane::currentRecord() const {
    EnsureBuilt();
    // With no current item the index is -1; the bounds check against `rows_` gives null rather
    // than a stray row.
    const int index = list_->indexOfTopLevelItem(list_->currentItem());
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(index)];
}

void AccountRecordsPane::CopyRecord() {
    const RecordRow* row = currentRecord();
    if (!row) {
        return;
    }
    QStringList cells;
    const std::vector<RecordColumn>& columns = RecordColumns(listedKind_);
    // Cells of zero-width columns are left out, while cells beyond the known columns are kept.
    // Worked case: widths {0, 120, 80} and cells {"id", "A", "B"} copy as "A\tB".
    for (int i = 0; i < row->cells.size(); ++i) {
        if (i < static_cast<int>(columns.size()) &&
            columns[static_cast<std::size_t>(i)].width == 0) {
            continue;  // the title-less column
        }
        cells.append(row->cells.at(i));
    }
    context().prompter.SetClipboardText(cells.join(QLatin1Char('\t')));
}

void AccountRecordsPane::PrintRecordReceipt() {
    const RecordRow* row = currentRecord();
    if (!row) {
        return;
    }
    // A row that yields no receipt is ignored without a message.
    if (const std::optional<Receipt> receipt = ReceiptOfRow(*row, context().account.UserName)) {
        PrintReceipt(context(), *receipt);
    }
}

void AccountRecordsPane::SaveRecordReceipt() {
    const RecordRow* row = currentRecord();
    if (!row) {
        return;
    }
    if (const std::optional<Receipt> receipt = ReceiptOfRow(*row, context().account.UserName)) {
        SaveReceiptAsPdf(context(), *receipt);
    }
}

void AccountRecordsPane::ExportRecords(ExportFormat format) {
    Prompter& prompter = context().prompter;
    if (rows_.empty()) {
        prompter.SkinMessage(NothingToExportMessage, MessageButtons::Ok, QString(),
                             MessageIcon::Information);
        return;
    }
    const bool xlsx = format == ExportFormat::Xlsx;
    const QString suffix = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    QString path = prompter.SaveFileName(
        xlsx ? QStringLiteral("导出为Excel") : QStringLiteral("导出为CSV"),
        xlsx ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)"),
        ExportFileName(listedKind_, listedFrom_, listedTo_, format));
    if (path.isEmpty()) {
        return;
    }
    // The suffix is checked case-insensitively: "a.CSV" is kept as it is, while "a" becomes
    // "a.csv".
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) {
        path += suffix;
    }
    // The namespace-qualified call reaches the free export function, which this member's own name
    // would otherwise hide; a returned text is the error to show.
    if (const std::optional<QString> error =
            velmora::ExportRecords(listedKind_, rows_, format, path)) {
        prompter.SkinMessage(*error, MessageButtons::Ok, QString(), MessageIcon::Warning);
        return;
    }
    prompter.SkinMessage(
        QStringLiteral("已导出%1条记录到 %2").arg(rows_.size()).arg(QDir::toNativeSeparators(path)),
        MessageButtons::Ok, QString(), MessageIcon::Information);
}

void AccountRecordsPane::ShowOrder(const QString& number) {
    SelectNavigation(context(), NavPane::AccountRecords);
    EnsureBuilt();
    // When the kind is already the order-number kind, no index-change signal will come, so the
    // kind handler is run directly to unlock the number box.
    const int index = static_cast<int>(RecordKinds().indexOf(OrderNumberKind));
    if (kinds_->currentIndex() != index) {
        kinds_->setCurrentIndex(index);
    } else {
        OnRecordKindChanged();
    }
    orderNumber_->setValue(number);
    // The search still needs a login; logged out, the pane opens on the number without listing
    // anything.
    SearchRecords();
}

void AccountRecordsPane::WriteSessionState(bool loggedOut) {
    // The list is emptied on every session change, so one account's rows never outlast it.
    search_->setEnabled(!loggedOut);
    ClearRows();
}

}  // namespace velmora
