/*
 * Runs one service exchange for a pane while holding its buttons. Construction records each
 * button's state and disables it, call goes through CallScript, and destruction or an earlier
 * giveBack restores the states. The options failureTitle, refusalShownAs and refusalsUntold must
 * be set before call to take effect. The pane and each button are held by QPointer, so a pane
 * destroyed during the wait is noticed and its buttons are left alone.
 */
#include "shell/ScriptOperation.h"

#include <utility>

#include "shell/Prompter.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

ScriptOperation::Success ScriptOperation::Says(std::string word) {
    return [word = std::move(word)](const ServerResponse& answer) { return answer.is(word); };
}

ScriptOperation::Success ScriptOperation::Mentions(std::string word) {
    return [word = std::move(word)](const ServerResponse& answer) { return answer.contains(word); };
}

// The button stands for its pane: it is guarded only when non-null, and paneGone turns true once
// it is destroyed.
ScriptOperation::ScriptOperation(ClientContext& context, QWidget* button)
    : context_(context),
      pane_(button),
      guarded_(button != nullptr),
      refusalIcon_(MessageIcon::Warning) {
    hold(button);
}

// With a null pane nothing is guarded, and paneGone stays false.
ScriptOperation::ScriptOperation(ClientContext& context, QObject* pane,
                                 std::initializer_list<QWidget*> buttons)
    : context_(context),
      pane_(pane),
      guarded_(pane != nullptr),
      refusalIcon_(MessageIcon::Warning) {
    for (QWidget* button : buttons) {
        hold(button);
    }
}

ScriptOperation::~ScriptOperation() {
    giveBack();
}

void ScriptOperation::hold(QWidget* button) {
    if (button == nullptr) {
        return;
    }
    // The earlier state is kept, so a button that was already disabled stays disabled after
    // giveBack.
    held_.push_back({button, button->isEnabled()});
    button->setEnabled(false);
}

ScriptOperation& ScriptOperation::failureTitle(const QString& title) {
    failureTitle_ = title;
    return *this;
}

ScriptOperation& ScriptOperation::refusalShownAs(int icon, const QString& title) {
    refusalIcon_ = icon;
    refusalTitle_ = title;
    refusalsTold_ = true;
    return *this;
}

ScriptOperation& ScriptOperation::refusalsUntold() {
    refusalsTold_ = false;
    return *this;
}

std::optional<ServerResponse> ScriptOperation::call(const QString& script,
                                                    const QStringList& fields) {
    // Reset on each call, so refused() speaks of the latest call only.
    refused_ = false;
    std::optional<ServerResponse> answer = CallScript(context_, script, fields, failureTitle_);
    if (paneGone()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<ServerResponse> ScriptOperation::call(const QString& script,
                                                    const QStringList& fields,
                                                    const Success& success) {
    std::optional<ServerResponse> answer = call(script, fields);
    // No answer (failure told, or pane gone) is not a refusal: refused stays false.
    if (answer && !success(*answer)) {
        refused_ = true;
        if (refusalsTold_) {
            refuse(*answer);
        }
        return std::nullopt;
    }
    return answer;
}

void ScriptOperation::refuse(const ServerResponse& answer) const {
    refuse(QString::fromStdString(answer.text()));
}

void ScriptOperation::refuse(const QString& text) const {
    context_.prompter.SkinMessage(text, MessageButtons::Ok, refusalTitle_, refusalIcon_);
}

bool ScriptOperation::paneGone() const {
    return guarded_ && pane_.isNull();
}

void ScriptOperation::keepButtonsDisabled() {
    released_ = true;
}

// Marked released before anything else, so a later call or the destructor does nothing. A gone
// pane's buttons are not touched.
void ScriptOperation::giveBack() {
    if (released_) {
        return;
    }
    released_ = true;
    if (paneGone()) {
        return;
    }
    for (const Held& held : held_) {
        if (held.button) {
            held.button->setEnabled(held.wasEnabled);
        }
    }
}

}  // namespace velmora
