/*
 * Keeps the scripts by name and answers one request. Dispatch looks up the script, parses the body
 * and checks its signature when the script is signed, checks the field count, then runs the
 * handler on a ScriptCall. Every exception becomes an answer word.
 */
#include "server/ScriptRegistry.h"

#include <iostream>

#include "scripts/Answer.h"
#include "server/ScriptRequest.h"
#include "store/SqliteStatement.h"

namespace velmora::service {

void ScriptRegistry::add(std::string name, FieldCounts fieldCounts, ScriptHandler handler,
                         Signing signing) {
    // Adding a name again replaces its earlier entry.
    scripts_.insert_or_assign(std::move(name),
                              Script{std::move(fieldCounts), std::move(handler), signing});
}

std::string ScriptRegistry::Dispatch(std::string_view name, std::string_view body,
                                     ServiceContext& context, std::string session,
                                     std::string client) const {
    const auto found = scripts_.find(name);
    // An unknown script name gets the same word as a malformed body.
    if (found == scripts_.end()) {
        return std::string(MalformedRequestWord);
    }
    const Script& script = found->second;
    const ScriptRequest request = ScriptRequest::Parse(body, script.signing == Signing::Signed);
    // A bad signature has its own word; every other parse problem falls to the malformed word
    // below.
    if (request.problem() == ScriptRequest::Problem::BadSignature) {
        return std::string(BadSignatureWord);
    }
    // For example, bianminchaxun.php accepts 5, 6 or 7 fields, so a body with 8 is refused before
    // its handler runs.
    if (!request.ok() || !script.fieldCounts.accepts(request.fields().size())) {
        return std::string(MalformedRequestWord);
    }
    // Store failures roll back their transaction; the caller sees a plain refusal. The message
    // names the script only, never the fields (they carry passwords).
    try {
        ScriptCall call(context, request.fields(), std::move(session), std::move(client));
        return script.handler(call);
    } catch (const GuessesLocked& locked) {
        // The lock's message is the answer sent to the client.
        return locked.what();
    } catch (const StoreUnavailable& error) {
        std::cerr << "velmora-service: " << name
                  << " refused, the database is unavailable: " << error.what() << std::endl;
        return std::string(UnavailableWord);
    } catch (const std::exception& error) {
        std::cerr << "velmora-service: " << name << " failed: " << error.what() << std::endl;
        // Any other failure is logged with the script name and answered with the busy word.
        return std::string(BusyWord);
    }
}

}  // namespace velmora::service
