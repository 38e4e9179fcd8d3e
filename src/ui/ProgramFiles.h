#pragma once

#include <QString>

namespace velmora {

// The files a program reads from disk (button images, the payment dialog's background, the
// colour defaults) and where the settings it writes go.
//
// Read-only files are looked for beside the program first (the build tree, where the build copies
// them, and any folder the programs were copied into together), then in the installed data
// folder, found from the program's own place: <bindir>/../share/velmora for an install under
// /usr, so that a relocated or DESTDIR install finds its own files.

// The installed data folder: the program's folder joined with the path the build computed from
// the install's bindir to its data folder.
QString ProgramDataFolder();

// The first of <program folder>/<relativePath> and <data folder>/<relativePath> that exists (a
// file or a folder); the path beside the program when neither does, so that a reader fails as
// it would have without the data folder.
QString ProgramFile(const QString& relativePath);
QString ProgramFileIn(const QString& programFolder, const QString& dataFolder,
                      const QString& relativePath);

// The user's own settings folder: $XDG_CONFIG_HOME/velmora, else ~/.config/velmora.
QString UserSettingsFolder();

// The folder whose sub-folder `subFolder` holds settings the program writes: the program's own
// folder when that sub-folder is beside it (the build tree), else the user's settings folder
// (an installed program's folder is not writable).
QString ProgramSettingsFolder(const QString& subFolder);
QString ProgramSettingsFolderIn(const QString& programFolder, const QString& userFolder,
                                const QString& subFolder);

}  // namespace velmora
