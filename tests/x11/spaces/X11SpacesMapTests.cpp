// The window manager's picture of the Spaces (the mini map's and the Spaces overview's) on a real X11
// session, told as a user's story: the window manager hides the windows of the desktops not shown, yet every
// Space shows its windows from whichever desktop is shown, and a minimized window shows on none.

#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/session/X11Session.h"
#include "support/ManagerOnDesktop.h"
#include "support/TemporaryDirectory.h"
#include "wm/MiniMap.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quillmere {
namespace {

// The processes whose windows each Space of the map shows, Spaces in order.
using SpacesShown = std::vector<std::set<std::int32_t>>;

class X11SpacesMap : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        desktop = X11Desktop::open(queue, ::getpid(), drawings);
        ASSERT_TRUE(desktop);
        managed.emplace(desktop->bundle(ownWindows), queue, folder.path());
        manager = &managed->manager;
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
        for (const auto& [space, layout] : manager->snapshot().layouts.bySpace())
            for (WindowId window : layout.tree.windows())
                if (const auto described = managed->bundle.windowList.describe({window});
                    !described.empty() && described.front().ownerPid == pid)
                    return window;
        return std::nullopt;
    }

    // The manager tiles a window of each of the processes.
    bool tiled(const std::vector<std::int32_t>& pids) {
        return std::ranges::all_of(pids, [&](std::int32_t pid) { return tiledWindowOf(pid).has_value(); });
    }

    TemporaryDirectory folder;
    DrawsNothing drawings;
    HasNoWindows ownWindows;
    std::unique_ptr<X11Desktop> desktop;
    std::optional<ManagerOnDesktop> managed;
    WindowManager* manager = nullptr;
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
    EXPECT_EQ(managed->bundle.accessibility.setAttribute(X11Windows::windowElement(minimized.window()),
                                                 AXAttribute::minimized, false),
              AXError::success);
    EXPECT_TRUE(waitWithManager([&] {
        const SpacesShown all = shown();
        return !all.empty() && all.front() == std::set{stays.pid(), minimized.pid()};
    })) << "restored: " << ::testing::PrintToString(shown());
}

} // namespace
} // namespace quillmere
