/*
 * Resolves where the programs read their files and where they write their settings. Each public
 * function takes the application's folder from QCoreApplication and passes it, with the data or
 * user folder, to an ...In variant. That variant makes the choice from plain paths alone, so the
 * choice works without a running application.
 */
#include "ui/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// VELMORA_DATA_RELATIVE comes from the build: the install's data folder seen from its bindir.
#ifndef VELMORA_DATA_RELATIVE
#error "VELMORA_DATA_RELATIVE is set by src/ui/CMakeLists.txt"
#endif

namespace velmora {

QString ProgramDataFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(VELMORA_DATA_RELATIVE)));
}

QString ProgramFile(const QString& relativePath) {
    return ProgramFileIn(QCoreApplication::applicationDirPath(), ProgramDataFolder(), relativePath);
}

QString ProgramFileIn(const QString& programFolder, const QString& dataFolder,
                      const QString& relativePath) {
    const QString beside = QDir(programFolder).filePath(relativePath);
    // A copy beside the program wins even when an installed copy exists, so the files of a build
    // tree shadow those of an installed package.
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    const QString installed = QDir(dataFolder).filePath(relativePath);
    return QFileInfo::exists(installed) ? installed : beside;
}

QString UserSettingsFolder() {
    // GenericConfigLocation honours XDG_CONFIG_HOME and falls back to ~/.config.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("velmora"));
}

QString ProgramSettingsFolder(const QString& subFolder) {
    return ProgramSettingsFolderIn(QCoreApplication::applicationDirPath(), UserSettingsFolder(),
                                   subFolder);
}

QString ProgramSettingsFolderIn(const QString& programFolder, const QString& userFolder,
                                const QString& subFolder) {
    // Only a folder counts: a plain file named subFolder beside the program still sends the
    // settings to the user's folder.
    return QFileInfo(QDir(programFolder).filePath(subFolder)).isDir() ? programFolder : userFolder;
}

}  // namespace velmora
