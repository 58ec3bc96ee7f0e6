/*
 * Builds the window manager on a real desktop's bundle for a test, together with the stores,
 * Spaces, switcher, focus and previews it needs. Three stubs stand in for the application around
 * it: no panel drawings, no windows of its own and no questions to the user. ManagerOnDesktop
 * builds each service from its own copy of the bundle, in member order. It then hands all of them
 * to WindowManager, whose files live under the given folder: defaults.json, profiles, runtime,
 * session.json and home.
 */
#pragma once

#include "platform/Desktop.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/RuntimeLaunchScripts.h"
#include "platform/sim/SimulatedSymbolImages.h"
#include "stores/ProfileStore.h"
#include "stores/SessionStore.h"
#include "system/Focus.h"
#include "system/SpaceSwitcher.h"
#include "system/Spaces.h"
#include "system/WindowPreviews.h"
#include "wm/WindowManager.h"

#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace quillmere {

// A real desktop's bundle without the application around it: it draws no panels, has no windows of its
// own and asks the user nothing.
struct DrawsNothing final : PanelDrawings {
    // Gives no outline for any panel view, so nothing is drawn.
    std::optional<PanelOutline> outline(const PanelView&) const override { return std::nullopt; }
    std::optional<Image> picture(const PanelView&, int, int) const override { return std::nullopt; }
};
// Reports an empty window list and no key window.
struct HasNoWindows final : ApplicationWindows {
    std::vector<ApplicationWindow> windows() override { return {}; }
    std::optional<std::int64_t> keyWindowNumber() override { return std::nullopt; }
};
struct AsksNothing final : Alerts {
    // Returns a value-initialized answer, whatever the alert asks.
    AlertAnswer run(const Alert&) override { return {}; }
};

// The window manager on a real desktop's bundle, with everything it is built from keeping its files in
// `folder`; the test updates and starts it.
struct ManagerOnDesktop {
    // The initializers read the member `bundle`, not the parameter `desktop`, so `bundle` must
    // stay declared first. Members are built in declaration order, not in the order they are
    // listed here.
    ManagerOnDesktop(Desktop desktop, MainQueue& queue, const std::filesystem::path& folder)
        : bundle(desktop), defaults(folder / "defaults.json"), profiles(folder / "profiles"),
          launchScripts(folder / "runtime"), spaces(bundle.windowServer, bundle.windowList, bundle.displays),
          switcher(spaces, bundle.windowServer, bundle.events, bundle.preferences, bundle.notifications,
                   bundle.applications, queue, bundle.directSpaceSwitching),
          focus(bundle.windowServer, bundle.accessibility, bundle.applications, queue, ::getpid()),
          previews(bundle.screenCapture), sessions(bundle.windowServer, folder / "session.json"),
          manager(WindowManagerServices{.desktop = bundle,
                                        .queue = queue,
                                        .defaults = defaults,
                                        .symbols = symbols,
                                        .spaces = spaces,
                                        .switcher = switcher,
                                        .focus = focus,
                                        .previews = previews,
                                        .sessions = sessions,
                                        .profiles = profiles,
                                        .ownPid = ::getpid(),
                                        .alerts = alerts,
                                        .launchScripts = launchScripts,
                                        .homeFolder = folder / "home"}) {}

    Desktop bundle;
    AsksNothing alerts;
    JsonUserDefaults defaults;
    SimulatedSymbolImages symbols;
    ProfileStore profiles;
    RuntimeLaunchScripts launchScripts;
    // The Spaces model and the services after it use the bundle's own window server, events and
    // displays; focus and the manager take this test process's pid.
    Spaces spaces;
    SpaceSwitcher switcher;
    Focus focus;
    WindowPreviews previews;
    SessionStore sessions;
    // Declared last so that every service it holds a reference to is already built.
    WindowManager manager;
};

} // namespace quillmere
