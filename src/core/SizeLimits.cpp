#include "core/SizeLimits.h"

namespace quillmere {
namespace {

std::string text(Size size) {
    return std::to_string(static_cast<long long>(size.width)) + "×" + std::to_string(static_cast<long long>(size.height));
}

} // namespace

std::optional<std::string> SizeLimits::untileable(Size area) const {
    if (minimum && maximum && (minimum->width > maximum->width || minimum->height > maximum->height))
        return "its size hints contradict themselves (at least " + text(*minimum) + ", at most " +
               text(*maximum) + ")";
    if (minimum && (minimum->width > area.width || minimum->height > area.height))
        return "its minimum size " + text(*minimum) + " does not fit its display's " + text(area);
    return std::nullopt;
}

} // namespace quillmere
