#include "core/DesktopEnvironment.h"

#include "core/Words.h"

namespace quillmere {

std::string_view name(DesktopEnvironment environment) {
    switch (environment) {
    case DesktopEnvironment::gnome:
        return "GNOME Shell";
    case DesktopEnvironment::kdePlasma:
        return "KDE Plasma";
    case DesktopEnvironment::xfce:
        return "Xfce";
    }
    return "";
}

std::optional<DesktopEnvironment> desktopEnvironmentNamed(std::string_view currentDesktops) {
    // The names each desktop's session puts in XDG_CURRENT_DESKTOP, as freedesktop.org registers them.
    constexpr std::array<std::pair<std::string_view, DesktopEnvironment>, 3> registered{{
        {"GNOME", DesktopEnvironment::gnome},
        {"KDE", DesktopEnvironment::kdePlasma},
        {"XFCE", DesktopEnvironment::xfce},
    }};
    for (const std::string_view desktop : splitDroppingEmpty(currentDesktops, ':'))
        for (const auto& [registeredName, environment] : registered)
            if (desktop == registeredName)
                return environment;
    return std::nullopt;
}

} // namespace quillmere
