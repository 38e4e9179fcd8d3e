#pragma once

#include <QString>

#include <optional>

class QPrinter;

namespace velmora {

// The standard (system) message box's buttons, icons and results.
enum class SystemButtons { Ok, OkCancel, YesNo };
enum class SystemIcon { None, Error, Question, Warning, Information };
enum class SystemResult { Ok, Cancel, Yes, No };

// Everything that asks or tells the user something outside a pane, or leaves the program: the
// skinned and the standard message boxes, the input box, the open-file dialog, the clipboard,
// the web browser and the end of the program. Panes never call Qt's dialogs directly, so that
// tests can answer for the user and see what was shown.
class Prompter {
public:
    virtual ~Prompter() = default;

    // The skinned message box over the main window. `buttons`, `icon` and the result use the
    // values of `MessageButtons`, `MessageIcon` and `MessageResult`; an empty title is "提示：".
    virtual int SkinMessage(const QString& text, int buttons = 0, const QString& title = {},
                            int icon = 0, bool focusLeft = false) = 0;

    // The standard message box: task-modal, with no owner window. An empty title is "信息：".
    virtual SystemResult SystemMessage(const QString& text, const QString& title = {},
                                       SystemIcon icon = SystemIcon::None,
                                       SystemButtons buttons = SystemButtons::Ok) = 0;

    // A one-line input box; no value when the user cancels.
    virtual std::optional<QString> InputText(const QString& title, const QString& prompt,
                                             const QString& initial) = 0;

    // The open-file dialog; the chosen file's path, or empty when cancelled. The desktop places it
    // over the client's window (its own file chooser where it has one).
    virtual QString OpenFileName(const QString& title, const QString& filter) = 0;

    // The save-file dialog, proposing `proposed` (a file name, or a path); the chosen path, or
    // empty when cancelled. A bare name is proposed in the user's documents folder, made when
    // missing, or in the home folder when it cannot be made.
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& proposed) = 0;

    // The print dialog for `printer` (the system's printers, their paper sizes); true when the
    // user chose to print, with the printer set up as chosen.
    virtual bool ChoosePrinter(QPrinter& printer, const QString& title) = 0;

    virtual void SetClipboardText(const QString& text) = 0;

    // Hands a web address to the desktop's browser.
    virtual void OpenInBrowser(const QString& url) = 0;

    // Ends the program at once.
    virtual void EndProgram() = 0;
};

}  // namespace velmora
