/*
 * Each prompt first records its arguments in its own list. It then answers with the front of its
 * scripted queue and removes that entry, so answers are used in the order a test pushed them. When
 * a queue is empty, the prompt gives a fixed default, so a test need script only the answers it
 * checks.
 */
#include "RecordingPrompter.h"

#include <QPageLayout>
#include <QPrinter>

namespace velmora::testing {

int RecordingPrompter::SkinMessage(const QString& text, int buttons, const QString& title, int icon,
                                   bool focusLeft) {
    messages.push_back({true, text, title, buttons, icon, focusLeft, {}, {}});
    // With no scripted result, the skinned box answers 0.
    if (skinResults.empty()) {
        return 0;
    }
    const int result = skinResults.front();
    skinResults.pop_front();
    return result;
}

SystemResult RecordingPrompter::SystemMessage(const QString& text, const QString& title,
                                              SystemIcon icon, SystemButtons buttons) {
    messages.push_back({false, text, title, 0, 0, false, icon, buttons});
    if (systemResults.empty()) {
        // An unscripted system box answers Yes when its buttons are YesNo, and Ok for any other
        // buttons.
        return buttons == SystemButtons::YesNo ? SystemResult::Yes : SystemResult::Ok;
    }
    const SystemResult result = systemResults.front();
    systemResults.pop_front();
    return result;
}

std::optional<QString> RecordingPrompter::InputText(const QString& title, const QString& prompt,
                                                    const QString& initial) {
    inputRequests.push_back({title, prompt, initial});
    // An empty queue answers nullopt, the same as a scripted nullopt would.
    if (inputs.empty()) {
        return std::nullopt;
    }
    auto result = inputs.front();
    inputs.pop_front();
    return result;
}

QString RecordingPrompter::OpenFileName(const QString& title, const QString& filter) {
    fileRequests.push_back({title, filter});
    if (fileNames.empty()) {
        return {};
    }
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString RecordingPrompter::SaveFileName(const QString& title, const QString& filter,
                                        const QString& proposed) {
    saveRequests.push_back({title, filter, proposed});
    if (saveNames.empty()) {
        return {};
    }
    const QString name = saveNames.front();
    saveNames.pop_front();
    return name;
}

bool RecordingPrompter::ChoosePrinter(QPrinter& printer, const QString& title) {
    printTitles.append(title);
    // Without printTo, the choice is refused and the printer is left untouched; with it, output
    // goes to that PDF file on printPaper.
    if (printTo.isEmpty()) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    printer.setPageSize(printPaper);
    return true;
}

}  // namespace velmora::testing
