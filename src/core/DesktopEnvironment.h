#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

// The Linux desktops whose own keyboard shortcuts are known, as they come out of the box. The session says
// which one runs; beside another window manager nothing is known of its keys until it refuses one.
enum class DesktopEnvironment { gnome, kdePlasma, xfce };

constexpr std::array<DesktopEnvironment, 3> allDesktopEnvironments{
    DesktopEnvironment::gnome, DesktopEnvironment::kdePlasma, DesktopEnvironment::xfce};

// What holds the desktop's shortcuts, as the user knows it: "GNOME Shell", "KDE Plasma", "Xfce".
std::string_view name(DesktopEnvironment environment);

// The desktop that XDG_CURRENT_DESKTOP names: a list separated by ":", the first known name winning
// ("ubuntu:GNOME" is GNOME); none when it names none of them.
std::optional<DesktopEnvironment> desktopEnvironmentNamed(std::string_view currentDesktops);

} // namespace quillmere
