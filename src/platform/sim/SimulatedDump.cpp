/*
 * Renders the simulated world as indented text. In the shared form the single Space list comes
 * first. Then comes each display, followed by its own Spaces in the per-display form. After that
 * come the windows that are on every Space or on none, and finally each application. Under each
 * Space its windows are listed in stacking order, front to back. Desktops are numbered from 1 in
 * list order, and full-screen Spaces are not counted.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <sstream>

namespace quillmere {

namespace {

// Writes a Rect as its origin and then its size, for example (0, 25, 1440, 875).
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << '(' << rect.minX() << ", " << rect.minY() << ", " << rect.width() << ", " << rect.height()
               << ')';
}

const char* policyText(ActivationPolicy policy) {
    switch (policy) {
    case ActivationPolicy::regular:
        return "regular";
    case ActivationPolicy::accessory:
        return "accessory";
    case ActivationPolicy::prohibited:
        return "prohibited";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

} // namespace

std::string SimulatedDesktop::dump() const {
    std::ostringstream out;
    const auto windowLine = [&](const sim::Window& window) {
        out << "    window " << window.number << " \"" << window.title << "\" of " << window.pid << ' '
            << window.frame << (window.minimized ? ", minimized" : "") << '\n';
    };
    // Windows front to back.
    const auto windowsWhere = [&](auto&& holds) {
        for (WindowId number : world_.stacking)
            if (holds(world_.windows.at(number)))
                windowLine(world_.windows.at(number));
    };
    const auto spaceLines = [&](const sim::SpaceList& list) {
        // Only desktops advance the count, so two desktops with a full-screen Space between them
        // print as desktop 1 and desktop 2.
        int desktop = 0;
        for (const sim::Space& space : list.spaces) {
            if (space.fullScreen)
                out << "  full screen: space " << space.id;
            else
                out << "  desktop " << ++desktop << ": space " << space.id;
            out << (space.id == list.current ? ", shown" : "") << '\n';
            // A window on several Spaces is printed under each of them.
            windowsWhere([&](const sim::Window& w) {
                return std::ranges::find(w.spaces, space.id) != w.spaces.end();
            });
        }
    };

    if (world_.form == SpaceListForm::shared) {
        out << "spaces of every display\n";
        spaceLines(world_.sharedSpaces);
    }
    for (const sim::Display& display : world_.displays) {
        out << "display " << display.number << " \"" << display.identity.name << "\" " << display.uuid << ' '
            << display.bounds << (world_.activeDisplay == display.number ? ", active" : "") << '\n';
        if (world_.form == SpaceListForm::perDisplay)
            spaceLines(display.spaces);
    }
    // Each of these sections and its heading appears only when some window qualifies.
    if (std::ranges::any_of(world_.windows, [](const auto& entry) { return entry.second.onAllSpaces; })) {
        out << "on every space\n";
        windowsWhere([](const sim::Window& w) { return w.onAllSpaces; });
    }
    if (std::ranges::any_of(world_.windows,
                            [](const auto& e) { return !e.second.onAllSpaces && e.second.spaces.empty(); })) {
        out << "on no space\n";
        windowsWhere([](const sim::Window& w) { return !w.onAllSpaces && w.spaces.empty(); });
    }
    for (const auto& [pid, running] : world_.apps) {
        const RunningApplication& info = running.info;
        // A missing bundle identifier prints as "-" and a missing name prints as empty quotes.
        out << "application " << pid << ' ' << info.bundleIdentifier.value_or("-") << " \""
            << info.localizedName.value_or("") << "\" " << policyText(info.activationPolicy)
            << (world_.front == pid ? ", front" : "") << (running.responding ? "" : ", not responding")
            << '\n';
    }
    return out.str();
}

} // namespace quillmere
