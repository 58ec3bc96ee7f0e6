#pragma once

#include <string>

namespace quillmere {

// A tracked window's title with its application's name, to try title rules on.
struct WindowTitle {
    std::string app;
    std::string title;
    friend bool operator==(const WindowTitle&, const WindowTitle&) = default;
};

} // namespace quillmere
