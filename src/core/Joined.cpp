/*
 * Concatenates the texts with the separator between neighbours; leading empty texts add no
 * separator, so {"", "a"} gives "a".
 */
#include "core/Joined.h"

namespace quillmere {

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string result;
    for (const std::string& text : texts) {
        if (!result.empty())
            result += separator;
        result += text;
    }
    return result;
}

} // namespace quillmere
