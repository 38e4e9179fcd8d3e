#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace velmora {

// The six colours of the statistics pane the user may choose, in the order they are stored.
enum class GridColourKey { HeaderBackground, HeaderText, RecordText, SpecialText, UserName, Mood };
inline constexpr int GridColourCount = 6;

struct GridColourEntry {
    const char* key;      // the key under section "tj"
    const char* caption;  // its caption in the colours dialog
    quint32 defaultValue;
};
// The keys in stored order: "bt", "btwb", "bxnr", "tsshu", "yhm", "xq".
const std::array<GridColourEntry, GridColourCount>& GridColourEntries();

// Colours as the settings file keeps them: red in the low byte, green, then blue.
using GridColours = std::array<quint32, GridColourCount>;

GridColours DefaultGridColours();

// The settings file and the defaults file in a program folder: "configure/配置.ini" and
// "configure/配置1.ini".
QString GridColourFile(const QString& programFolder);
QString GridColourDefaultsFile(const QString& programFolder);

// Reads the six keys of section "tj": a missing file or key gives its default, a value that is
// not a whole number reads as 0 (black); only the low three bytes count.
GridColours ReadGridColours(const QString& file);

// Writes the six keys as decimal text, key by key, keeping whatever else the file holds. Nothing
// is written (and false returned) when the file's folder does not exist: the folder is never
// made here.
bool WriteGridColours(const QString& file, const GridColours& colours);

}  // namespace velmora
