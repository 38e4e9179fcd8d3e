#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/Routes.h"
#include "scripts/ScriptCall.h"

namespace velmora::service {

// The scripts the service answers, by file name: those of ScriptRoutes (scripts/Routes.cpp), which
// the service adds at its start.
class ScriptRegistry {
public:
    // `fieldCounts`: how many operation fields the script takes; a body with any other count is
    // refused before the handler runs.
    void add(std::string name, FieldCounts fieldCounts, ScriptHandler handler,
             Signing signing = Signing::Signed);

    bool has(std::string_view name) const { return scripts_.find(name) != scripts_.end(); }

    // Answers one posted body. Never throws: a malformed or wrongly signed body, a wrong field
    // count and a failing handler all get a refusal word, and nothing has changed. `client` is
    // the address the body came from.
    std::string Dispatch(std::string_view name, std::string_view body, ServiceContext& context,
                         std::string session, std::string client = {}) const;

private:
    struct Script {
        FieldCounts fieldCounts;
        ScriptHandler handler;
        Signing signing;
    };
    std::map<std::string, Script, std::less<>> scripts_;
};

}  // namespace velmora::service
