/*
 * Rebuilds a scenario from a running simulated desktop: each display with its Desktops and the one
 * shown, each other application with its windows, and whether the desktop is trusted. Windows are
 * placed by display and Desktop numbers that count from 1.
 */
#include "platform/sim/SimulatedScenario.h"

#include <algorithm>

namespace quillmere {

SimulatedScenario SimulatedScenario::of(const SimulatedDesktop& desktop) {
    SimulatedScenario scenario;
    for (const sim::Display& display : desktop.world_.displays) {
        const sim::SpaceList& list = desktop.world_.listOf(display);
        const std::vector<SpaceId> desktops = list.desktops();
        const DisplayIdentity& identity = display.identity;
        // One list for every display goes with the first one.
        const bool listedBefore = desktop.world_.form == SimulatedDesktop::SpaceListForm::shared &&
                                  &display != &desktop.world_.displays.front();
        // shown is the home Desktop's place counted from 1, e.g. 2 when it is second in the list.
        scenario.displays.push_back(
            {.setup = {.name = identity.name,
                       .bounds = display.bounds,
                       .vendor = identity.vendor,
                       .model = identity.model,
                       .serial = identity.serial,
                       .builtIn = identity.builtIn,
                       .uuid = display.uuid,
                       .desktops = static_cast<int>(desktops.size()),
                       .spaceIds = listedBefore ? std::vector<SpaceId>{} : desktops},
             .shown =
                 static_cast<int>(std::ranges::find(desktops, list.homeDesktop()) - desktops.begin()) + 1});
    }

    // The display and Desktop, from 1, of the first display whose Desktops hold the Space.
    const auto place = [&](SpaceId space, SimulatedScenario::Window& window) {
        // Example: a Space that is third in the second display's Desktops gives display 2 and
        // Desktop 3; a Space on no display leaves the window's fields untouched.
        for (std::size_t index = 0; index < desktop.world_.displays.size(); ++index) {
            const std::vector<SpaceId> desktops =
                desktop.world_.listOf(desktop.world_.displays[index]).desktops();
            if (const auto at = std::ranges::find(desktops, space); at != desktops.end()) {
                window.display = static_cast<int>(index) + 1;
                window.desktop = static_cast<int>(at - desktops.begin()) + 1;
                return;
            }
        }
    };
    const sim::Application* front =
        desktop.world_.front ? desktop.world_.app(*desktop.world_.front) : nullptr;
    for (const auto& [pid, running] : desktop.world_.apps) {
        // The own application is left out.
        if (pid == desktop.world_.ownApplication)
            continue;
        App app{
            .setup = {.bundleIdentifier = running.info.bundleIdentifier, .name = running.info.localizedName},
            .hidden = running.hidden};
        // Windows are walked from the end of the stacking order toward its start.
        for (auto number = desktop.world_.stacking.rbegin(); number != desktop.world_.stacking.rend();
             ++number) {
            const sim::Window& open = desktop.world_.windows.at(*number);
            // Only standard-layer windows on some Space, or on all Spaces, are kept.
            if (open.pid != pid || open.layer != 0 || (open.spaces.empty() && !open.onAllSpaces))
                continue;
            // A full-screen window is reported with the frame it had before it went full screen.
            const bool fullScreen = desktop.world_.fullScreenSpace(open).has_value();
            Window window{.setup = {.title = open.title,
                                    .frame = fullScreen ? open.frameBeforeFullScreen : open.frame,
                                    .minimumSize = open.minimumSize,
                                    .number = open.number},
                          .focused = front && front->focusedWindow == open.number,
                          .minimized = open.minimized};
            // Windows on all Spaces get no display or Desktop, and a full-screen window is placed
            // by the Space it left.
            if (!open.onAllSpaces)
                place(fullScreen ? open.spaceBeforeFullScreen : open.spaces.front(), window);
            app.windows.push_back(std::move(window));
        }
        scenario.apps.push_back(std::move(app));
    }
    scenario.trusted = desktop.world_.trusted;
    return scenario;
}

} // namespace quillmere
