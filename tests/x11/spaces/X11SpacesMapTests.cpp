// The window manager's picture of the Spaces (the mini map's and the Spaces overview's) on a real X11
// session, told as a user's story: the window manager hides the windows of the desktops not shown, yet every
// Space shows its windows from whichever desktop is shown, and a minimized window shows on none.

#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/RuntimeLaunchScripts.h"
#include "platform/sim/SimulatedSymbolImages.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/session/X11Session.h"
#include "stores/ProfileStore.h"
#include "stores/SessionStore.h"
#include "support/TemporaryDirectory.h"
#include "system/Focus.h"
#include "system/SpaceSwitcher.h"
#include "system/Spaces.h"
#include "system/WindowPreviews.h"
#include "wm/WindowManager.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quillmere {
namespace {

// The application draws no panels here, and has no windows of its own.
struct NoDrawings final : PanelDrawings {
    std::optional<PanelOutline> outline(const PanelView&) const override { return std::nullopt; }
    std::optional<Image> picture(const PanelView&, int, int) const override { return std::nullopt; }
};
struct NoOwnWindows final : ApplicationWindows {
    std::vector<ApplicationWindow> windows() override { return {}; }
    std::optional<std::int64_t> keyWindowNumber() override { return std::nullopt; }
};
struct NoAlerts final : Alerts {
    AlertAnswer run(const Alert&) override { return {}; }
};

// The processes whose windows each Space of the map shows, Spaces in order.
using SpacesShown = std::vector<std::set<std::int32_t>>;

class X11SpacesMap : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        desktop = X11Desktop::open(queue, ::getpid(), drawings);
        ASSERT_TRUE(desktop);
        bundle.emplace(desktop->bundle(ownWindows));
        spaces.emplace(bundle->windowServer, bundle->windowList, bundle->displays);
        switcher.emplace(*spaces, bundle->windowServer, bundle->events, bundle->preferences,
                         bundle->notifications, bundle->applications, queue, bundle->directSpaceSwitching);
        focus.emplace(bundle->windowServer, bundle->accessibility, bundle->applications, queue, ::getpid());
        previews.emplace(bundle->screenCapture);
        sessions.emplace(bundle->windowServer, folder / "session.json");
        manager = std::make_unique<WindowManager>(WindowManagerServices{.desktop = *bundle,
                                                                        .queue = queue,
                                                                        .defaults = defaults,
                                                                        .symbols = symbols,
                                                                        .spaces = *spaces,
                                                                        .switcher = *switcher,
                                                                        .focus = *focus,
                                                                        .previews = *previews,
                                                                        .sessions = *sessions,
                                                                        .profiles = profiles,
                                                                        .ownPid = ::getpid(),
                                                                        .alerts = alerts,
                                                                        .launchScripts = launchScripts,
                                                                        .homeFolder = folder / "home"});
        manager->update(Settings::default_(DesktopWords::linuxDesktop));
        manager->start();
    }

    // The next story starts on the first desktop, as this one did.
    void TearDown() override {
        showDesktop(0);
        EXPECT_TRUE(waitFor([&] {
            const auto current =
                connection->property(connection->root(), connection->atom(X11Atom::netCurrentDesktop));
            return current && current->cardinal() == 0u;
        }));
    }

    // Waits with the manager's own delays passing, as they do on a real clock while it works.
    bool waitWithManager(const std::function<bool()>& done) {
        return waitFor([&] {
            queue.advance(std::chrono::milliseconds(10));
            return done();
        });
    }

    // The map of the one display X11 has (a Space list spanning every monitor).
    SpacesShown shown() {
        SpacesShown spacesShown;
        const std::vector<MiniDisplay> map = manager->miniMap();
        if (map.size() != 1)
            return spacesShown;
        for (const MiniSpace& space : map.front().spaces) {
            std::set<std::int32_t>& pids = spacesShown.emplace_back();
            for (const MiniWindow& window : space.windows)
                pids.insert(window.pid);
        }
        return spacesShown;
    }
    // Which Space of the map is the one shown, from 0.
    std::optional<std::size_t> currentSpace() {
        const std::vector<MiniDisplay> map = manager->miniMap();
        for (std::size_t index = 0; !map.empty() && index < map.front().spaces.size(); ++index)
            if (map.front().spaces[index].isCurrent)
                return index;
        return std::nullopt;
    }
    SpaceId spaceAt(std::size_t index) { return manager->miniMap().front().spaces.at(index).id; }

    // The user switches desktops through the window manager, as a pager or its own keys do.
    void showDesktop(std::uint32_t desktop) {
        connection->sendToWindowManager(connection->root(), connection->atom(X11Atom::netCurrentDesktop),
                                        {desktop, XCB_CURRENT_TIME, 0, 0, 0});
        connection->flush();
    }

    // The window the manager tiles for the process (each here has one).
    std::optional<WindowId> tiledWindowOf(std::int32_t pid) {
        for (const auto& [space, layout] : manager->snapshot().layouts.bySpace)
            for (WindowId window : layout.tree.windows())
                if (const auto described = bundle->windowList.describe({window});
                    !described.empty() && described.front().ownerPid == pid)
                    return window;
        return std::nullopt;
    }

    // The manager tiles a window of each of the processes.
    bool tiled(const std::vector<std::int32_t>& pids) {
        return std::ranges::all_of(pids, [&](std::int32_t pid) { return tiledWindowOf(pid).has_value(); });
    }

    TemporaryDirectory folder;
    NoDrawings drawings;
    NoOwnWindows ownWindows;
    NoAlerts alerts;
    JsonUserDefaults defaults{folder / "defaults.json"};
    SimulatedSymbolImages symbols;
    ProfileStore profiles{folder / "profiles"};
    RuntimeLaunchScripts launchScripts{folder / "runtime"};
    std::unique_ptr<X11Desktop> desktop;
    std::optional<Desktop> bundle;
    std::optional<Spaces> spaces;
    std::optional<SpaceSwitcher> switcher;
    std::optional<Focus> focus;
    std::optional<WindowPreviews> previews;
    std::optional<SessionStore> sessions;
    std::unique_ptr<WindowManager> manager;
};

TEST_F(X11SpacesMap, EverySpaceShowsItsWindowsFromWhicheverDesktopIsShown) {
    const Xterm stays({"-T", "stays on the first desktop"});
    const Xterm travels({"-T", "goes to the second desktop"});
    ASSERT_TRUE(waitWithManager([&] { return tiled({stays.pid(), travels.pid()}); }))
        << "the terminals were not tiled";
    ASSERT_TRUE(waitWithManager([&] { return shown().size() >= 2; })) << "the map has fewer than two Spaces";

    manager->send(*tiledWindowOf(travels.pid()), spaceAt(1), false);
    const SpacesShown expected{{stays.pid()}, {travels.pid()}};
    const auto firstTwo = [&] {
        const SpacesShown all = shown();
        return all.size() < 2 ? all : SpacesShown(all.begin(), all.begin() + 2);
    };
    EXPECT_TRUE(waitWithManager([&] { return currentSpace() == 0u && firstTwo() == expected; }))
        << "from the first desktop: " << ::testing::PrintToString(shown());

    showDesktop(1);
    EXPECT_TRUE(waitWithManager([&] { return currentSpace() == 1u && firstTwo() == expected; }))
        << "from the second desktop: " << ::testing::PrintToString(shown());

    showDesktop(0);
    EXPECT_TRUE(waitWithManager([&] { return currentSpace() == 0u && firstTwo() == expected; }))
        << "back on the first desktop: " << ::testing::PrintToString(shown());
}

// A minimized window is out of its Space's layout, and off the map, whichever desktop is shown; restored,
// it is back.
TEST_F(X11SpacesMap, AMinimizedWindowShowsOnNoSpaceFromEitherDesktop) {
    const Xterm stays({"-T", "stays in view"});
    TestClient minimized({"--title", "minimized"});
    ASSERT_TRUE(waitWithManager([&] { return tiled({stays.pid(), minimized.pid()}); }))
        << "the windows were not tiled";

    connection->sendToWindowManager(minimized.window(), connection->atom(X11Atom::wmChangeState),
                                    {static_cast<std::uint32_t>(WmState::iconic), 0, 0, 0, 0});
    connection->flush();
    const auto onlyTheTerminal = [&] {
        const SpacesShown all = shown();
        return !all.empty() && all.front() == std::set{stays.pid()};
    };
    EXPECT_TRUE(waitWithManager([&] { return !tiled({minimized.pid()}) && onlyTheTerminal(); }))
        << "minimized, on the first desktop: " << ::testing::PrintToString(shown());

    showDesktop(1);
    EXPECT_TRUE(waitWithManager([&] { return currentSpace() == 1u && onlyTheTerminal(); }))
        << "minimized, from the second desktop: " << ::testing::PrintToString(shown());
    EXPECT_FALSE(tiled({minimized.pid()}));

    showDesktop(0);
    ASSERT_TRUE(waitWithManager([&] { return currentSpace() == 0u; }));
    EXPECT_EQ(bundle->accessibility.setAttribute(X11Windows::windowElement(minimized.window()),
                                                 AXAttribute::minimized, false),
              AXError::success);
    EXPECT_TRUE(waitWithManager([&] {
        const SpacesShown all = shown();
        return !all.empty() && all.front() == std::set{stays.pid(), minimized.pid()};
    })) << "restored: " << ::testing::PrintToString(shown());
}

} // namespace
} // namespace quillmere
