#pragma once

#include <QString>
#include <string_view>

namespace quillmere {

// Our texts are UTF-8 throughout.
inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace quillmere
