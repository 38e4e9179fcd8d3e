/*
 * Builds a fixed-size modal dialog of six caption-and-picker rows, one per GridColourEntries
 * index, seeded from the settings file. Each picker change goes through Preview to the statistics
 * pane at once. LoadDefaults refills the pickers from the defaults file without saving. Save turns
 * the pickers' colours back into stored values through Chosen and writes them. The pickers_ array,
 * indexed like the entries, is the state the handlers share.
 */
#include "records/PersonalizationDialog.h"

#include <QDir>

#include "records/StatisticsPane.h"
#include "records/StoredColour.h"
#include "ui/ColourPicker.h"
#include "ui/Palette.h"
#include "ui/SkinDialogButton.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"

namespace velmora {
namespace {

// The rows' places, in the order of the keys.
constexpr std::array<int, GridColourCount> kRowTops = {24, 56, 89, 127, 183, 222};

}  // namespace

PersonalizationDialog::PersonalizationDialog(StatisticsPane& pane, const QString& settingsFolder,
                                             const QString& defaultsFolder, QWidget* owner)
    : QDialog(owner), pane_(pane), folder_(settingsFolder), defaultsFolder_(defaultsFolder) {
    setWindowTitle(QStringLiteral("个性化设置"));
    setFixedSize(254, 344);
    setModal(true);
    new SkinHost(this);
    new SkinPanel(this, QRect(0, 0, 254, 344), Palette::Surface, Palette::Surface);
    // A missing file or key leaves that row on the entry table's built-in default.
    const GridColours stored = ReadGridColours(GridColourFile(folder_));
    for (int i = 0; i < GridColourCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const GridColourEntry& entry = GridColourEntries()[index];
        const QString caption = QString::fromUtf8(entry.caption);
        // Captions sit at x 8 and pickers at x 96, on the same top from kRowTops, so each row
        // lines up.
        new SkinLabel(this, QRect(8, kRowTops[index], 80, 24), caption, Palette::Caption,
                      Palette::Face(), 12);
        auto* picker = new ColourPicker(this, QRect(96, kRowTops[index], 128, 24),
                                        ColourFromStored(stored[index]));
        picker->setAccessibleName(caption);
        const auto key = static_cast<GridColourKey>(i);
        // The key is captured by value for each row, so each picker previews its own colour.
        connect(picker, &ColourPicker::colourChanged, this,
                [this, key](const QColor& colour) { Preview(key, colour); });
        pickers_[index] = picker;
    }
    // A one-pixel rule at y 174, between the fourth row (top 127) and the fifth (top 183).
    new SkinPanel(this, QRect(12, 174, 230, 1), Palette::DialogRule, Palette::DialogRule);

    DialogButtonStyle plain;
    plain.fill = plain.plainFill;
    plain.fillHot = plain.plainHot;
    plain.fillPressed = Palette::PressedFill;
    plain.text = plain.plainText;
    defaults_ = new SkinDialogButton(QStringLiteral("默认"), this, plain);
    defaults_->setGeometry(24, 263, 88, 32);
    save_ = new SkinDialogButton(QStringLiteral("保存"), this);
    save_->setGeometry(144, 263, 88, 32);
    // Save is the dialog's default button, so Enter saves.
    save_->setDefault(true);
    connect(defaults_, &QPushButton::clicked, this, &PersonalizationDialog::LoadDefaults);
    connect(save_, &QPushButton::clicked, this, &PersonalizationDialog::Save);
}

void PersonalizationDialog::Preview(GridColourKey key, const QColor& colour) {
    pane_.ShowGridColour(key, colour);
    // Changing the record text colour also sets the special-item picker to the same colour.
    // Changing the special-item colour later does not touch the record text picker.
    if (key == GridColourKey::RecordText) {
        picker(GridColourKey::SpecialText)->setColour(colour);
    }
}

void PersonalizationDialog::LoadDefaults() {
    // When the defaults file is missing, this still gives the entry table's built-in defaults.
    // Only the pickers change; nothing is written until Save.
    const GridColours defaults = ReadGridColours(GridColourDefaultsFile(defaultsFolder_));
    for (int i = 0; i < GridColourCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        pickers_[index]->setColour(ColourFromStored(defaults[index]));
    }
}

GridColours PersonalizationDialog::Chosen() const {
    GridColours colours{};
    for (int i = 0; i < GridColourCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Each picker's colour is converted back to the stored layout, in entry order.
        colours[index] = StoredFromColour(pickers_[index]->colour());
    }
    return colours;
}

void PersonalizationDialog::Save() {
    // cleanPath compares the folders as normalised paths, so "dir/" and "dir" count as one folder.
    // In that case no configure folder is made, and WriteGridColours gives false if it is absent.
    if (QDir::cleanPath(folder_) != QDir::cleanPath(defaultsFolder_)) {
        QDir(folder_).mkpath(QStringLiteral("configure"));
    }
    WriteGridColours(GridColourFile(folder_), Chosen());
    // accept closes the dialog whatever WriteGridColours returned.
    accept();
}

}  // namespace velmora
