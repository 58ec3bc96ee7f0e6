#pragma once

#include <string_view>

namespace quillmere {

// Whose words the application speaks to the user: the Mac's on the simulated desktop, which stands for one,
// a Linux desktop's on X11. The desktop the application runs on settles it once, at start. Only what is
// shown follows it: stored chords, files and command words are the same on every desktop.
enum class DesktopWords { mac, linuxDesktop };

// One text as each desktop says it.
struct DesktopText {
    // The same words on every desktop.
    constexpr DesktopText(const char* both) : DesktopText(std::string_view(both)) {}
    constexpr DesktopText(std::string_view both) : mac(both), linuxDesktop(both) {}
    constexpr DesktopText(std::string_view mac, std::string_view linuxDesktop)
        : mac(mac), linuxDesktop(linuxDesktop) {}

    constexpr std::string_view in(DesktopWords words) const {
        return words == DesktopWords::mac ? mac : linuxDesktop;
    }

    friend constexpr bool operator==(const DesktopText&, const DesktopText&) = default;

    std::string_view mac;
    std::string_view linuxDesktop;
};

} // namespace quillmere
