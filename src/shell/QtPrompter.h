#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/Prompter.h"
#include "shell/TextFields.h"  // MessageBoxText

namespace velmora {

// The real prompter: our skinned message box over the main window, Qt's standard dialogs, the
// desktop's clipboard and browser.
// The folder a save dialog proposes: `wanted` (made when missing) if it can be written in, or else
// `fallback`.
QString WritableFolder(const QString& wanted, const QString& fallback);

class QtPrompter final : public Prompter {
public:
    // The window that skinned message boxes are shown over.
    void setOwner(QWidget* owner) { owner_ = owner; }

    int SkinMessage(const QString& text, int buttons, const QString& title, int icon,
                    bool focusLeft) override;
    SystemResult SystemMessage(const QString& text, const QString& title, SystemIcon icon,
                               SystemButtons buttons) override;
    std::optional<QString> InputText(const QString& title, const QString& prompt,
                                     const QString& initial) override;
    QString OpenFileName(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& proposed) override;
    bool ChoosePrinter(QPrinter& printer, const QString& title) override;
    void SetClipboardText(const QString& text) override;
    void OpenInBrowser(const QString& url) override;
    void EndProgram() override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace velmora
