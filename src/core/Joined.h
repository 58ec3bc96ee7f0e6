#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The texts one after another, the separator between each two.
std::string joined(const std::vector<std::string>& texts, std::string_view separator);

} // namespace quillmere
