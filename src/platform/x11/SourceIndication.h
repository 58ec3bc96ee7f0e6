#pragma once

#include <cstdint>

namespace quillmere {

// The source indication of a pager in EWMH messages: the request comes from a tool acting for the user, not
// from an application, so the window manager carries it out instead of second-guessing it.
constexpr std::uint32_t sourcePager = 2;

} // namespace quillmere
