#pragma once

#include "core/DesktopWords.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// Which windows float rather than tile: every window of some applications, and the windows of an
// application whose title matches a regular expression. Application names are the names the system shows,
// compared exactly.
struct FloatRules {
    struct Title {
        std::string app;
        std::string pattern;
        friend bool operator==(const Title&, const Title&) = default;
    };

    std::set<std::string, std::less<>> apps;
    std::vector<Title> titles;

    // The built-in rules of the desktop whose words the application speaks: a Mac's system utilities, and
    // Finder's copy, connect, move, info and preference windows; the small utilities and settings windows
    // of GNOME, KDE Plasma and Xfce, and Firefox's picture-in-picture window.
    static const FloatRules& default_(DesktopWords words);

    // A pattern that is empty or does not compile never matches.
    bool floats(std::string_view app, std::string_view title) const;

    friend bool operator==(const FloatRules&, const FloatRules&) = default;
};

} // namespace quillmere
