/*
 * Carries out the Prompter calls with Qt: the skinned box through ShowSkinMessageBox, Qt's
 * message, input, file and print dialogs run modally with exec(), the clipboard, the desktop's
 * browser, and the event loop's exit. Dialogs that take a parent are placed over owner_, a guarded
 * pointer that setOwner fills and that reads as null once that window is destroyed. Message texts
 * pass through MessageBoxText first, so a long text is cut before either kind of box shows it.
 */
#include "shell/QtPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "ui/SkinMessageBox.h"

namespace velmora {

int QtPrompter::SkinMessage(const QString& text, int buttons, const QString& title, int icon,
                            bool focusLeft) {
    return ShowSkinMessageBox(owner_, MessageBoxText(text), buttons, title, icon, focusLeft);
}

SystemResult QtPrompter::SystemMessage(const QString& text, const QString& title, SystemIcon icon,
                                       SystemButtons buttons) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("信息：") : title);
    box.setText(MessageBoxText(text));
    switch (icon) {
        case SystemIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case SystemIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case SystemIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case SystemIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case SystemIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
        case SystemButtons::Ok:
            ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            break;
        case SystemButtons::OkCancel:
            ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            break;
        case SystemButtons::YesNo:
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
            break;
    }
    // Enter presses OK, or Yes in a Yes/No box. Escape presses Cancel, else No, else OK, so in an
    // OK-only box Escape also answers Ok.
    box.setDefaultButton(ok != nullptr ? ok : yes);
    box.setEscapeButton(cancel != nullptr ? cancel : (no != nullptr ? no : ok));
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == yes) {
        return SystemResult::Yes;
    }
    if (clicked != nullptr && clicked == no) {
        return SystemResult::No;
    }
    // A box closed without any button clicked counts as the negative answer: No for Yes/No, Cancel
    // otherwise. A click on Cancel lands here too.
    if (clicked == nullptr || clicked == cancel) {
        return buttons == SystemButtons::YesNo ? SystemResult::No : SystemResult::Cancel;
    }
    return SystemResult::Ok;
}

std::optional<QString> QtPrompter::InputText(const QString& title, const QString& prompt,
                                             const QString& initial) {
    QInputDialog dialog(owner_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Rejection, by Cancel or by closing, gives no value, whereas an accepted empty field gives an
    // empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

// An empty wanted path goes straight to the fallback. mkpath makes any missing folders and also
// succeeds when the folder already exists; the folder must then be a writable directory.
QString WritableFolder(const QString& wanted, const QString& fallback) {
    const QFileInfo folder(wanted);
    if (!wanted.isEmpty() && QDir().mkpath(wanted) && folder.isDir() && folder.isWritable()) {
        return wanted;
    }
    return fallback;
}

// The file dialogs are the desktop's own where it offers one (the file chooser portal, the
// desktop's theme), Qt's otherwise; either sits over the client's window, where the desktop puts
// it.
QString QtPrompter::OpenFileName(const QString& title, const QString& filter) {
    QFileDialog dialog(owner_, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelled and nothing chosen both give an empty path, which callers read as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::SaveFileName(const QString& title, const QString& filter,
                                 const QString& proposed) {
    // An absolute proposal is used as it stands. A bare name such as report.csv becomes report.csv
    // inside the documents folder, or inside the home folder when that folder cannot be made or
    // written.
    const QString start =
        QFileInfo(proposed).isAbsolute()
            ? proposed
            : QDir(WritableFolder(
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QDir::homePath()))
                  .filePath(proposed);
    QFileDialog dialog(owner_, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The proposal's suffix (csv for report.csv) is added by Qt when the user types a name without
    // one. A proposal without a suffix sets none.
    dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool QtPrompter::ChoosePrinter(QPrinter& printer, const QString& title) {
    QPrintDialog dialog(&printer, owner_);
    dialog.setWindowTitle(title);
    // On acceptance the dialog has written the chosen printer and its settings into printer; the
    // caller prints with it only on true.
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompter::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void QtPrompter::OpenInBrowser(const QString& url) {
    // Only web addresses are handed to the desktop: an address from the service must never
    // open a local file or start a program.
    const QUrl address(url, QUrl::StrictMode);
    // Any other address, or one that StrictMode cannot parse, is dropped without telling the user.
    if (address.isValid() &&
        (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))) {
        QDesktopServices::openUrl(address);
    }
}

void QtPrompter::EndProgram() {
    // Asks the event loop to leave with code 0; the caller's remaining code still runs until
    // control returns to the loop.
    QCoreApplication::exit(0);
}

}  // namespace velmora
