#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include <memory>

#include "records/GridColours.h"
#include "shell/Pane.h"

class QTableWidget;

namespace velmora {

class SkinControl;
class SkinImage;
class SkinLabel;
class SkinLinkLabel;
class SkinMenu;
class SkinPictureButton;
class SpendChartWindow;

// "资金统计": the account's summary (name, greeting, registration, days of use, mood line), the
// sign-in income totals and a table of the latest sign-ins; it sets the mood line, opens the
// automatic sign-in settings, and by a double click on the table the colours dialog.
class StatisticsPane : public Pane {
    Q_OBJECT
public:
    // The sign-in table: a header row and this many record rows, eight columns.
    static constexpr int RecordRows = 7;
    static constexpr int Columns = 8;

    StatisticsPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The user's mood line, as the login answer or the mood setting gives it.
    void ShowMoodText(const QString& mood);
    // Shows `Avatar` bytes (any picture format) in the pane's avatar picture; unreadable or empty
    // bytes show the default picture.
    void ShowAvatar(const QByteArray& picture);

    void SetSignature();
    void RefreshSignInRecords();
    void OpenPersonalization();
    // "消费统计": the month's chart in a window of its own (the open one is brought forward).
    void OpenSpendChart();
    SpendChartWindow* spendChart() const;
    // The pane's context menu as it would pop up now.
    std::unique_ptr<SkinMenu> BuildPaneMenu();

    // Reads the six colours from the settings file and shows them.
    void ApplyGridColours();
    // Shows one colour (the dialog's live preview).
    void ShowGridColour(GridColourKey key, const QColor& colour);
    // The folder whose "configure" folder holds both colour files (the settings and the
    // defaults). Unless set: the program's own folder when "configure" is beside it (the build
    // tree); else (installed) the settings in the user's folder (~/.config/velmora) and the
    // defaults in the installed data folder (ProgramFiles.h).
    void SetProgramFolder(const QString& folder);
    QString programFolder() const { return programFolder_; }
    QString colourDefaultsFolder() const { return defaultsFolder_; }

    QTableWidget* signInTable() const { return Built(table_); }
    SkinLabel* userNameLabel() const { return Built(userName_); }
    SkinLabel* greetingLabel() const { return Built(greeting_); }
    SkinLabel* registrationLabel() const { return Built(registration_); }
    SkinLabel* daysLabel() const { return Built(days_); }
    SkinLabel* moodLabel() const { return Built(mood_); }
    SkinLinkLabel* moodLink() const { return Built(moodLink_); }
    SkinLabel* totalLabel() const { return Built(total_); }
    SkinLabel* countLabel() const { return Built(count_); }
    SkinLabel* bestAmountLabel() const { return Built(bestAmount_); }
    SkinLabel* bestDayLabel() const { return Built(bestDay_); }
    SkinImage* noRecordsPicture() const { return Built(noRecords_); }
    SkinImage* avatarPicture() const { return Built(avatar_); }
    SkinPictureButton* autoSignInButton() const { return Built(autoSignIn_); }
    SkinPictureButton* refreshButton() const { return Built(refresh_); }

protected:
    void BuildControls() override;
    void WriteAccountState() override;
    void WriteSessionState(bool loggedOut) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnClick(const SkinControl& control);
    void ClearRecordRows();
    void ShowSignInValues();

    QString programFolder_;
    QString defaultsFolder_;
    QByteArray shownAvatar_;
    SkinImage* avatar_ = nullptr;
    SkinLabel* userName_ = nullptr;
    SkinLabel* greeting_ = nullptr;
    SkinPictureButton* autoSignIn_ = nullptr;
    SkinPictureButton* refresh_ = nullptr;
    SkinLabel* registration_ = nullptr;
    SkinLabel* days_ = nullptr;
    SkinLabel* mood_ = nullptr;
    SkinLinkLabel* moodLink_ = nullptr;
    SkinLabel* total_ = nullptr;
    SkinLabel* count_ = nullptr;
    SkinLabel* bestAmount_ = nullptr;
    SkinLabel* bestDay_ = nullptr;
    QTableWidget* table_ = nullptr;
    SkinImage* noRecords_ = nullptr;
    QPointer<SpendChartWindow> spendChart_;
};

// The whole days from a registration date ("yyyy-MM-dd", anything after the date ignored) to
// `today`; 0 for a date that cannot be read or lies ahead.
int DaysOfUse(const QString& registrationDate, const QDate& today);

}  // namespace velmora
