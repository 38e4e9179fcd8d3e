/*
 * Sends service-script requests for panes and keeps the service clock in step. CallScriptQuietly
 * converts the fields to UTF-8 and calls the primary server. When the answer carries a service
 * time, it pairs that time with the local clock's reading. CallScript wraps this call and turns
 * both failure outcomes into warning boxes through the prompter, returning a value only when an
 * answer came back.
 */
#include "shell/ClientContext.h"

#include "protocol/Script.h"
#include "shell/Clock.h"
#include "shell/Prompter.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

std::vector<std::string> Utf8Fields(const QStringList& fields) {
    std::vector<std::string> utf8;
    // Reserving the final count up front means the vector never regrows while the fields are
    // converted.
    utf8.reserve(static_cast<std::size_t>(fields.size()));
    for (const QString& field : fields) {
        utf8.push_back(field.toStdString());
    }
    return utf8;
}

ScriptResult CallScriptQuietly(ClientContext& context, const QString& script,
                               const QStringList& fields) {
    ScriptResult result = CallServerScript(context.transport, context.endpoints.PrimaryServerUrl,
                                           script.toStdString(), Utf8Fields(fields));
    // Only answers that carry a time update the clock; the time is paired with the local reading
    // taken as the call returns.
    if (result.serviceTime) {
        context.serviceClock.Observe(*result.serviceTime, context.clock.Now());
    }
    return result;
}

std::optional<ServerResponse> CallScript(ClientContext& context, const QString& script,
                                         const QStringList& fields, const QString& failureTitle) {
    ScriptResult result = CallScriptQuietly(context, script, fields);
    // NetworkFailure leaves the switch and reaches the shared message below, as would any outcome
    // value not listed here.
    switch (result.outcome) {
        case ScriptOutcome::Answered:
            // result is local, so its answer can be moved out rather than copied.
            return std::move(result.answer);
        case ScriptOutcome::FieldNotCarried:
            context.prompter.SkinMessage(FieldNotCarriedMessage, MessageButtons::Ok, failureTitle,
                                         MessageIcon::Warning);
            return std::nullopt;
        case ScriptOutcome::NetworkFailure:
            break;
    }
    context.prompter.SkinMessage(NetworkFailureMessage, MessageButtons::Ok, failureTitle,
                                 MessageIcon::Warning);
    return std::nullopt;
}

}  // namespace velmora
