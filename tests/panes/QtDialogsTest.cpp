/*
 * Checks that, once Qt's Chinese catalogue is loaded, Qt's own print dialog and its non-native
 * save dialog show Chinese button texts and labels. It also checks that WritableFolder returns the
 * wanted folder when it exists or can be made, and the fallback otherwise. ButtonTexts collects a
 * dialog's push-button texts without mnemonics, so plain words can be compared.
 */
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ClientFixture.h"
#include "shell/QtPrompter.h"
#include "shell/QtTranslations.h"

namespace velmora::testing {
namespace {

using QtDialogsTest = ClientFixture;

// Searches all descendants, so buttons inside a button box count too. The pattern removes a
// bracketed accelerator, or else any lone ampersand, so "&Print" becomes "Print".
QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Without the mnemonic: "保存(&S)" is "保存".
        texts << button->text().remove(QRegularExpression(QStringLiteral(R"(\(&\w\)|&)")));
    }
    return texts;
}

TEST_F(QtDialogsTest, QtsOwnDialogsSpeakChinese) {
    // Every check below depends on this catalogue; the streamed text names the package that
    // supplies it, as the likely cause when loading fails.
    ASSERT_TRUE(LoadQtTranslations()) << "Qt's Chinese catalogue (qt6-translations-l10n)";
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printButtons = ButtonTexts(print);
    EXPECT_TRUE(printButtons.contains(QStringLiteral("打印")))
        << printButtons.join(u'|').toStdString();
    EXPECT_TRUE(printButtons.contains(QStringLiteral("取消")))
        << printButtons.join(u'|').toStdString();

    QFileDialog save(nullptr, QStringLiteral("导出为CSV"));
    save.setOption(QFileDialog::DontUseNativeDialog);  // the one Qt draws, as without a desktop
    save.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList saveButtons = ButtonTexts(save);
    EXPECT_TRUE(saveButtons.contains(QStringLiteral("保存")))
        << saveButtons.join(u'|').toStdString();
    EXPECT_TRUE(saveButtons.contains(QStringLiteral("取消")))
        << saveButtons.join(u'|').toStdString();
    // The label may carry a mnemonic ampersand, and the expected text ends in a full-width colon.
    EXPECT_EQ(save.labelText(QFileDialog::LookIn).remove(u'&'), QStringLiteral("查找范围："));
}

TEST(WritableFolderTest, AMissingFolderIsMadeAndAnUnusableOneGivesTheFallback) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString home = scratch.filePath(QStringLiteral("home"));
    QFile file(scratch.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A path under a regular file cannot become a folder, and a file is not one, so both give the
    // fallback, as an empty path does; home is only compared, never created.
    const struct {
        const char* what;
        QString wanted;
        QString expected;
    } cases[] = {
        {"an existing folder", scratch.path(), scratch.path()},
        {"a missing folder, made", scratch.filePath(QStringLiteral("文档/deeper")),
         scratch.filePath(QStringLiteral("文档/deeper"))},
        {"a folder under a file", scratch.filePath(QStringLiteral("a-file/Documents")), home},
        {"a file itself", scratch.filePath(QStringLiteral("a-file")), home},
        {"no folder at all", QString(), home},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WritableFolder(c.wanted, home), c.expected) << c.what;
    }
    // The missing case made both levels, 文档 and deeper, on disk rather than only returning the
    // path.
    EXPECT_TRUE(QDir(scratch.filePath(QStringLiteral("文档/deeper"))).exists());
}

}  // namespace
}  // namespace velmora::testing
