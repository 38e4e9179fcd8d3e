/*
 * Builds an answer string from its fields.
 */
#include "scripts/Answer.h"

#include "protocol/Message.h"

namespace velmora::service {

std::string JoinAnswer(const std::vector<std::string>& fields) {
    std::string answer;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator goes only between fields, so an empty last field leaves the answer ending
        // in it.
        if (i > 0) {
            answer.append(FieldSeparator);
        }
        answer.append(fields[i]);
    }
    return answer;
}

}  // namespace velmora::service
