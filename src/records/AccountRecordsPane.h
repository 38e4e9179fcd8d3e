#pragma once

#include <QDate>
#include <QKeySequence>

#include <functional>
#include <memory>
#include <vector>

#include "records/RecordExport.h"
#include "records/RecordRows.h"
#include "shell/Pane.h"

class QDateEdit;
class QTreeWidget;

namespace velmora {

class HintEdit;
class SkinComboBox;
class SkinControl;
class SkinMenu;
class SkinPanel;
class SkinPictureButton;

// "账户记录": lists the account's records of one kind over a time span, or the one record of an
// order number, as the service finds them; nothing is kept locally.
class AccountRecordsPane : public Pane {
    Q_OBJECT
public:
    AccountRecordsPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Replaces the list's columns by those of a record kind (none for any other text) and
    // empties it.
    void SetRecordColumns(const QString& kind);
    void OnRecordKindChanged();
    void OnTimeSpanChanged();
    void SearchRecords();
    // Shows the pane on one order: kind "指定订单号" with its number, searched at once.
    void ShowOrder(const QString& number);

    // What the list's context menu offers for its current row: the entry runs on that row, and
    // is offered only while `applies` (when given) says so; a shortcut acts on the current row
    // while the list has the focus.
    using RowHandler = std::function<void(const RecordRow& row)>;
    using RowTest = std::function<bool(const RecordRow& row)>;
    void AddRowAction(const QString& caption, RowHandler run, RowTest applies = {},
                      const QKeySequence& shortcut = {});
    // The context menu as it would pop up now: the current row's entries, then the exports.
    std::unique_ptr<SkinMenu> BuildRecordMenu();

    // The rows listed (all of them, in the list's order) and the current one (or null).
    const std::vector<RecordRow>& listedRows() const { return rows_; }
    const RecordRow* currentRecord() const;

    // The row's entries: its visible cells to the clipboard, separated by tabs; its receipt.
    void CopyRecord();
    void PrintRecordReceipt();
    void SaveRecordReceipt();
    // Writes every listed row to a file the user chooses; an empty list is refused.
    void ExportRecords(ExportFormat format);

    SkinComboBox* kindList() const { return Built(kinds_); }
    SkinComboBox* spanList() const { return Built(spans_); }
    HintEdit* orderNumberBox() const { return Built(orderNumber_); }
    SkinPanel* orderNumberFrame() const { return Built(orderFrame_); }
    QDateEdit* startDateBox() const { return Built(startDate_); }
    QDateEdit* endDateBox() const { return Built(endDate_); }
    SkinPanel* startDateFrame() const { return Built(startFrame_); }
    SkinPanel* endDateFrame() const { return Built(endFrame_); }
    SkinPictureButton* searchButton() const { return Built(search_); }
    QTreeWidget* recordList() const { return Built(list_); }

protected:
    void BuildControls() override;
    // Logged out: the search button disabled; either way the list is emptied.
    void WriteSessionState(bool loggedOut) override;

private:
    void OnClick(const SkinControl& control);
    // The shortcut of a row entry, acting on the current row while the list has the focus.
    void InstallRowShortcut(const QString& caption, const RowHandler& run, const RowTest& applies,
                            const QKeySequence& shortcut);
    void SetDateBoxesEnabled(bool enabled);
    void ClearRows();
    void FitColumns();
    void RunOnCurrent(const RowHandler& run);

    struct RowAction {
        QString caption;
        RowHandler run;
        RowTest applies;
        QKeySequence shortcut;
    };
    std::vector<RowAction> rowActions_;
    std::vector<RecordRow> rows_;
    // What the rows were listed as: the kind of the columns and the days searched.
    QString listedKind_;
    QDate listedFrom_;
    QDate listedTo_;

    SkinComboBox* kinds_ = nullptr;
    SkinComboBox* spans_ = nullptr;
    SkinPanel* orderFrame_ = nullptr;
    HintEdit* orderNumber_ = nullptr;
    SkinPanel* startFrame_ = nullptr;
    SkinPanel* endFrame_ = nullptr;
    QDateEdit* startDate_ = nullptr;
    QDateEdit* endDate_ = nullptr;
    SkinPictureButton* search_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

}  // namespace velmora
