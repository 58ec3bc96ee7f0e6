/*
 * Exercises X11Spaces against the live session's window manager, where desktops counted from zero
 * in root-window properties are spaces counted from one, so desktop 0 is space 1 and space 3 is
 * desktop 2. Each test acts through X11Spaces and then waits on the properties the window manager
 * writes, because those change only after the server and the manager have handled the request. The
 * fixture counts change notifications, so a test can tell that X11Spaces itself noticed a switch.
 */
#include "X11Session.h"
#include "platform/x11/X11Spaces.h"

namespace quillmere {
namespace {

class X11SpacesTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        spaces = std::make_unique<X11Spaces>(*connection);
        // The counter only grows; the tests check that it is above zero after a switch, never an
        // exact count.
        spaces->onChange([this] { ++changes; });
    }

    // Empty when the root property cannot be read or holds no single number.
    std::optional<std::uint32_t> rootCardinal(X11Atom name) {
        const auto read = connection->property(connection->root(), connection->atom(name));
        return read ? read->cardinal() : std::nullopt;
    }

    std::optional<std::uint32_t> desktopOf(XWindow window) {
        const auto read = connection->property(window, connection->atom(X11Atom::netWmDesktop));
        return read ? read->cardinal() : std::nullopt;
    }

    // Bottom to top, so the last entry is the topmost window; empty when the property cannot be
    // read.
    std::vector<XWindow> stacking() {
        const auto read =
            connection->property(connection->root(), connection->atom(X11Atom::netClientListStacking));
        return read ? read->cardinals() : std::vector<XWindow>{};
    }

    // XCB_NONE when the server gives no reply.
    XWindow inputFocus() {
        const auto focus =
            connection->reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection->raw()));
        return focus ? focus.value()->focus : XCB_NONE;
    }

    std::unique_ptr<X11Spaces> spaces;
    int changes = 0;
};

TEST_F(X11SpacesTests, TheDesktopsAreOneListOfSpacesNamedMain) {
    const auto answer = spaces->managedDisplaySpaces(spaces->mainConnection());
    ASSERT_TRUE(answer);
    // Four desktops give spaces 1 to 4, and the session starts on desktop 0, so space 1 is
    // current.
    const SpaceLists expected{{{.identifier = "Main", .spaces = {{1}, {2}, {3}, {4}}, .current = 1}}};
    EXPECT_EQ(*answer, expected);
    EXPECT_EQ(spaces->activeMenuBarDisplayIdentifier(spaces->mainConnection()), "Main");
    // Only the main connection's id gets an answer; any other id gets no lists.
    EXPECT_FALSE(spaces->managedDisplaySpaces(spaces->mainConnection() + 1));
}

TEST_F(X11SpacesTests, AWindowSentToSpaceTwoIsOnTheSecondDesktop) {
    TestClient client({"--title", "traveller"});
    const XWindow window = client.window();
    ASSERT_TRUE(waitFor([&] { return desktopOf(window) == 0u; }));
    EXPECT_EQ(spaces->spacesForWindows(1, WindowServer::allSpacesMask, {window}), std::vector<SpaceId>{1});

    EXPECT_TRUE(spaces->moveWindowsToManagedSpace({window}, 2));
    ASSERT_TRUE(waitFor([&] { return desktopOf(window) == 1u; }));
    EXPECT_EQ(spaces->spacesForWindows(1, WindowServer::allSpacesMask, {window}), std::vector<SpaceId>{2});
    // Space 9 lies past the four desktops, so the move is refused.
    EXPECT_FALSE(spaces->moveWindowsToManagedSpace({window}, 9));
}

TEST_F(X11SpacesTests, SwitchingAddingAndRemovingDesktopsAreDirect) {
    EXPECT_TRUE(spaces->showSpace(3));
    // Waiting on the change count as well proves that the onChange callback fired, not just that
    // the server switched.
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netCurrentDesktop) == 2u && changes > 0; }));
    const auto answer = spaces->managedDisplaySpaces(1);
    EXPECT_EQ(answer->displays.front().current, SpaceId{3});
    // With four desktops only spaces 1 to 4 exist, so 0 and 5 are refused.
    EXPECT_FALSE(spaces->showSpace(0));
    EXPECT_FALSE(spaces->showSpace(5));

    spaces->addDesktop();
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netNumberOfDesktops) == 5u; }));
    // The fifth desktop makes space 5 valid.
    EXPECT_TRUE(spaces->showSpace(5));
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netCurrentDesktop) == 4u; }));
    EXPECT_TRUE(spaces->showSpace(1));
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netCurrentDesktop) == 0u; }));
    spaces->removeDesktop();
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netNumberOfDesktops) == 4u; }));
}

TEST_F(X11SpacesTests, FocusWithoutRaisingLeavesTheStackingAlone) {
    TestClient below({"--title", "below"});
    TestClient above({"--title", "above"});
    // Both conditions must hold first, so that the focus change below starts from a known stacking
    // and active window.
    ASSERT_TRUE(waitFor([&] {
        const auto order = stacking();
        return order.size() >= 2 && order.back() == above.window() &&
               rootCardinal(X11Atom::netActiveWindow) == above.window();
    }));
    EXPECT_EQ(spaces->setFrontProcess(below.pid(), below.window(), FrontProcessOptions::withoutRaising),
              StatusCode::noError);
    // Focus and the active-window property are waited on separately because they are updated at
    // different times.
    ASSERT_TRUE(waitFor([&] { return inputFocus() == below.window(); }));
    ASSERT_TRUE(waitFor([&] { return rootCardinal(X11Atom::netActiveWindow) == below.window(); }));
    // withoutRaising keeps the other window on top.
    EXPECT_EQ(stacking().back(), above.window());
    EXPECT_EQ(spaces->frontProcess().value(), below.pid());

    // Brought forward, it is raised too.
    EXPECT_EQ(spaces->setFrontProcess(below.pid(), below.window(), FrontProcessOptions::bringForward),
              StatusCode::noError);
    EXPECT_TRUE(waitFor([&] { return stacking().back() == below.window(); }));
    // A process id with no running process gives processNotFound even though the window exists.
    EXPECT_EQ(spaces->setFrontProcess(999999, below.window(), FrontProcessOptions::bringForward),
              StatusCode::processNotFound);
}

} // namespace
} // namespace quillmere
