#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

#include "shell/Prompter.h"

namespace velmora::testing {

// A prompter for tests: records every box, question and request of the panes, and answers with
// scripted results (a box with no scripted result gets its default: "确认" / OK).
class RecordingPrompter final : public Prompter {
public:
    struct Message {
        bool skinned = true;
        QString text;
        QString title;
        int buttons = 0;
        int icon = 0;
        bool focusLeft = false;
        SystemIcon systemIcon = SystemIcon::None;
        SystemButtons systemButtons = SystemButtons::Ok;
    };

    int SkinMessage(const QString& text, int buttons, const QString& title, int icon,
                    bool focusLeft) override;
    SystemResult SystemMessage(const QString& text, const QString& title, SystemIcon icon,
                               SystemButtons buttons) override;
    std::optional<QString> InputText(const QString& title, const QString& prompt,
                                     const QString& initial) override;
    QString OpenFileName(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& proposed) override;
    // Sends the print to a PDF file when `printTo` is set (and then says the user chose to print).
    bool ChoosePrinter(QPrinter& printer, const QString& title) override;
    void SetClipboardText(const QString& text) override { clipboard = text; }
    void OpenInBrowser(const QString& url) override { openedUrls.push_back(url); }
    void EndProgram() override { ++endRequests; }

    // Scripted answers, used in order.
    std::deque<int> skinResults;
    std::deque<SystemResult> systemResults;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> fileNames;
    std::deque<QString> saveNames;  // none left: the dialog is cancelled
    QString printTo;
    QPageSize printPaper = QPageSize(QPageSize::A4);

    // What the panes did.
    std::vector<Message> messages;
    struct Input {
        QString title;
        QString prompt;
        QString initial;
    };
    std::vector<Input> inputRequests;
    struct FileRequest {
        QString title;
        QString filter;
    };
    std::vector<FileRequest> fileRequests;
    struct SaveRequest {
        QString title;
        QString filter;
        QString proposed;
    };
    std::vector<SaveRequest> saveRequests;
    QStringList printTitles;
    QString clipboard;
    QStringList openedUrls;
    int endRequests = 0;

    const Message* last() const { return messages.empty() ? nullptr : &messages.back(); }
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

}  // namespace velmora::testing
