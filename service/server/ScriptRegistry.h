#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/ScriptCall.h"

namespace velmora::service {

// A script handler returns its answer as UTF-8 text; the service sends it as GBK.
using ScriptHandler = std::function<std::string(ScriptCall&)>;

enum class Signing { Signed, Unsigned };

// How many operation fields (after "zb_", before the signature) a script accepts: one count
// (`4`) or a few (`{5, 6}`) when its last fields depend on an earlier one.
class FieldCounts {
public:
    FieldCounts(std::size_t count) : counts_{count} {}  // NOLINT(google-explicit-constructor)
    FieldCounts(std::initializer_list<std::size_t> counts) : counts_(counts) {}

    bool accepts(std::size_t count) const {
        return std::find(counts_.begin(), counts_.end(), count) != counts_.end();
    }

private:
    std::vector<std::size_t> counts_;
};

// The scripts the service answers, by file name. A script is one handler and one `add` line in
// its group's registration function.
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
