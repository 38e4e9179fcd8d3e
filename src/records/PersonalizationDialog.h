#pragma once

#include <QDialog>

#include <array>

#include "records/GridColours.h"

namespace velmora {

class ColourPicker;
class SkinDialogButton;
class StatisticsPane;

// "个性化设置": chooses the six colours of the statistics pane, previewed on the pane while the
// dialog is open. "保存" writes them to the settings file and closes; closing otherwise writes
// nothing (the pane then reads the file again, undoing the preview).
//
// The settings file is "configure/配置.ini" in `settingsFolder`, the defaults "configure/配置1.ini"
// in `defaultsFolder`. One folder holds both beside the program (the build tree), and there the
// "configure" folder is never made: without it "保存" stores nothing. An installed client keeps
// its settings in the user's own folder, apart from the installed defaults: there "保存" makes the
// "configure" folder first.
class PersonalizationDialog : public QDialog {
    Q_OBJECT
public:
    PersonalizationDialog(StatisticsPane& pane, const QString& settingsFolder,
                          const QString& defaultsFolder, QWidget* owner);
    // One folder holding both files.
    PersonalizationDialog(StatisticsPane& pane, const QString& programFolder, QWidget* owner)
        : PersonalizationDialog(pane, programFolder, programFolder, owner) {}

    ColourPicker* picker(GridColourKey key) const {
        return pickers_[static_cast<std::size_t>(key)];
    }
    SkinDialogButton* defaultsButton() const { return defaults_; }
    SkinDialogButton* saveButton() const { return save_; }

    void LoadDefaults();
    void Save();

private:
    void Preview(GridColourKey key, const QColor& colour);
    GridColours Chosen() const;

    StatisticsPane& pane_;
    QString folder_;
    QString defaultsFolder_;
    std::array<ColourPicker*, GridColourCount> pickers_{};
    SkinDialogButton* defaults_ = nullptr;
    SkinDialogButton* save_ = nullptr;
};

}  // namespace velmora
