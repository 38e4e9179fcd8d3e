/*
 * Keeps the statistics pane's six colours in an INI file under section "tj". One fixed table gives
 * each colour's key, caption and default, and reading, writing and the default set all walk that
 * table by index, so index i of a GridColours array is always entry i. Reading starts from the
 * defaults and overrides only the keys present. Writing sets each key in turn and reports whether
 * the file synced without error.
 */
#include "records/GridColours.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace velmora {
namespace {

const QString kSection = QStringLiteral("tj");

// Gives the QSettings key of an entry: the section and the entry's key joined by a slash, so "bt"
// becomes "tj/bt".
QString KeyPath(const GridColourEntry& entry) {
    return kSection + QLatin1Char('/') + QString::fromLatin1(entry.key);
}

}  // namespace

const std::array<GridColourEntry, GridColourCount>& GridColourEntries() {
    // A function-local static, built once on first call and shared by every read and write in this
    // code.
    static const std::array<GridColourEntry, GridColourCount> entries = {{
        {"bt", "表头背景色", 15790320},
        {"btwb", "表头文本色", 8421504},
        {"bxnr", "表内容文本色", 6316128},
        {"tsshu", "特殊项文本色", 6316128},
        {"yhm", "用户名颜色", 16090178},
        {"xq", "我的签名颜色", 8409343},
    }};
    return entries;
}

GridColours DefaultGridColours() {
    GridColours colours{};
    for (int i = 0; i < GridColourCount; ++i) {
        colours[static_cast<std::size_t>(i)] =
            GridColourEntries()[static_cast<std::size_t>(i)].defaultValue;
    }
    return colours;
}

QString GridColourFile(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("configure/配置.ini"));
}

QString GridColourDefaultsFile(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("configure/配置1.ini"));
}

GridColours ReadGridColours(const QString& file) {
    GridColours colours = DefaultGridColours();
    if (!QFileInfo(file).isFile()) {
        return colours;
    }
    const QSettings settings(file, QSettings::IniFormat);
    for (int i = 0; i < GridColourCount; ++i) {
        const GridColourEntry& entry = GridColourEntries()[static_cast<std::size_t>(i)];
        const QVariant stored = settings.value(KeyPath(entry));
        // A missing key leaves the default already in place for that index.
        if (!stored.isValid()) {
            continue;
        }
        bool number = false;
        // Trims, then parses in base 10. " 255 " gives 255, and "0x10" fails and gives 0. "-1"
        // wraps to all bits set, and the mask leaves 16777215. The mask also cuts 16777216 to 0.
        const qlonglong value = stored.toString().trimmed().toLongLong(&number);
        colours[static_cast<std::size_t>(i)] = number ? static_cast<quint32>(value) & 0xFFFFFFu : 0;
    }
    return colours;
}

bool WriteGridColours(const QString& file, const GridColours& colours) {
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    for (int i = 0; i < GridColourCount; ++i) {
        settings.setValue(KeyPath(GridColourEntries()[static_cast<std::size_t>(i)]),
                          QString::number(colours[static_cast<std::size_t>(i)]));
    }
    // sync flushes now, so that status reflects this write; without it the file is written only
    // when settings is destroyed, and an error would go unseen.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace velmora
