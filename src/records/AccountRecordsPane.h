#pragma once

#include "shell/Pane.h"

class QDateEdit;
class QTreeWidget;

namespace velmora {

class HintEdit;
class SkinComboBox;
class SkinControl;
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

    // Logged out: the search button disabled; either way the list is emptied.
    void SetSessionState(bool loggedOut) override;

    SkinComboBox* kindList() const { return kinds_; }
    SkinComboBox* spanList() const { return spans_; }
    HintEdit* orderNumberBox() const { return orderNumber_; }
    SkinPanel* orderNumberFrame() const { return orderFrame_; }
    QDateEdit* startDateBox() const { return startDate_; }
    QDateEdit* endDateBox() const { return endDate_; }
    SkinPanel* startDateFrame() const { return startFrame_; }
    SkinPanel* endDateFrame() const { return endFrame_; }
    SkinPictureButton* searchButton() const { return search_; }
    QTreeWidget* recordList() const { return list_; }

private:
    void OnClick(const SkinControl& control);
    void SetDateBoxesEnabled(bool enabled);
    void ClearRows();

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
