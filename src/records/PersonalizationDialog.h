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
class PersonalizationDialog : public QDialog {
    Q_OBJECT
public:
    PersonalizationDialog(StatisticsPane& pane, const QString& programFolder, QWidget* owner);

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
    std::array<ColourPicker*, GridColourCount> pickers_{};
    SkinDialogButton* defaults_ = nullptr;
    SkinDialogButton* save_ = nullptr;
};

}  // namespace velmora
