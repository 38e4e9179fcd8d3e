#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ScriptCall.h"

namespace velmora::service {

// A script handler returns its answer as UTF-8 text; the service sends it as GBK.
using ScriptHandler = std::function<std::string(ScriptCall&)>;

enum class Signing { Signed, Unsigned };

// The scripts the service answers, by file name. A script is one handler and one `add` line in
// its group's registration function.
class ScriptRegistry {
public:
    // `fieldCount`: how many operation fields the script takes (after "zb_", before the
    // signature); a body with any other count is refused before the handler runs.
    void add(std::string name, std::size_t fieldCount, ScriptHandler handler,
             Signing signing = Signing::Signed);

    bool has(std::string_view name) const { return scripts_.find(name) != scripts_.end(); }

    // Answers one posted body. Never throws: a malformed or wrongly signed body, a wrong field
    // count and a failing handler all get a refusal word, and nothing has changed.
    std::string Dispatch(std::string_view name, std::string_view body, ServiceContext& context,
                         std::string session) const;

private:
    struct Script {
        std::size_t fieldCount;
        ScriptHandler handler;
        Signing signing;
    };
    std::map<std::string, Script, std::less<>> scripts_;
};

}  // namespace velmora::service
