/*
 * Tests how files of an install are found: a file beside the program wins, then one in the data
 * folder, and a name found in neither still resolves beside the program; the settings folder stays
 * beside the program only where a real folder of that name exists, else the user folder is used.
 * SetUp builds a temporary install with bin and share/velmora/configure. Path joins a relative
 * path onto it, Touch creates an empty file there, and File asks ProgramFileIn with the two
 * folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/ProgramFiles.h"

namespace velmora {
namespace {

// An install's layout: the program in bin/, its data in share/velmora/.
class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
        // The configure folder lets a folder, not only a file, be found in the data folder.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("share/velmora/configure")));
    }
    QString Path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    void Touch(const QString& relative) const {
        QFile file(Path(relative));
        // Opening for writing creates the empty file; a failed ASSERT here ends only this helper,
        // not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString File(const QString& name) const {
        return ProgramFileIn(Path(QStringLiteral("bin")), Path(QStringLiteral("share/velmora")),
                             name);
    }
    QTemporaryDir root;
};

TEST_F(ProgramFilesTest, BesideTheProgramThenTheDataFolderElseBeside) {
    // With the data folder's copy alone, that copy is the answer.
    Touch(QStringLiteral("share/velmora/btn_down.png"));
    EXPECT_EQ(File(QStringLiteral("btn_down.png")),
              Path(QStringLiteral("share/velmora/btn_down.png")));
    EXPECT_EQ(File(QStringLiteral("configure")), Path(QStringLiteral("share/velmora/configure")));
    // A copy beside the program now takes precedence over the data folder's.
    Touch(QStringLiteral("bin/btn_down.png"));
    EXPECT_EQ(File(QStringLiteral("btn_down.png")), Path(QStringLiteral("bin/btn_down.png")));
    // Found nowhere: the name is still joined onto the program's folder, not the data folder.
    EXPECT_EQ(File(QStringLiteral("missing.jpg")), Path(QStringLiteral("bin/missing.jpg")));
}

// The user folder comes back unless bin holds a folder named configure, not a plain file.
TEST_F(ProgramFilesTest, SettingsStayBesideTheProgramOnlyWhereTheirFolderIs) {
    const QString user = Path(QStringLiteral("home/.config/velmora"));
    const QString bin = Path(QStringLiteral("bin"));
    EXPECT_EQ(ProgramSettingsFolderIn(bin, user, QStringLiteral("configure")), user);
    Touch(QStringLiteral("bin/configure"));  // a file of that name is no folder
    EXPECT_EQ(ProgramSettingsFolderIn(bin, user, QStringLiteral("configure")), user);
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("bin/configure"))));
    ASSERT_TRUE(QDir(bin).mkdir(QStringLiteral("configure")));
    EXPECT_EQ(ProgramSettingsFolderIn(bin, user, QStringLiteral("configure")), bin);
}

}  // namespace
}  // namespace velmora
