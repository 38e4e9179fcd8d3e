#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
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

// One script the service answers: its file name, the field counts it takes (a body with any
// other count is refused before the handler runs), its handler, and whether its body is signed.
struct Route {
    std::string name;
    FieldCounts fieldCounts;
    ScriptHandler handler;
    Signing signing = Signing::Signed;
};

// Every script the service answers (Routes.cpp).
const std::vector<Route>& ScriptRoutes();

}  // namespace velmora::service
