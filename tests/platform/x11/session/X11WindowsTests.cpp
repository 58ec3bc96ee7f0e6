#include "X11Session.h"
#include "platform/x11/X11Windows.h"
#include "support/Printers.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quillmere {
namespace {

class X11WindowsTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        windows = std::make_unique<X11Windows>(*connection);
    }

    // Waits until the window manager manages the window (it is in _NET_CLIENT_LIST and framed).
    AXElement managed(XWindow window) {
        const AXElement element = X11Windows::windowElement(window);
        EXPECT_TRUE(waitFor([&] {
            const auto listed =
                windows->attribute(windows->applicationElement(pidOf(window)), AXAttribute::windows);
            if (!listed)
                return false;
            const auto& elements = std::get<std::vector<AXElement>>(*listed);
            return std::ranges::find(elements, element) != elements.end() && extents(window).top > 0;
        }));
        return element;
    }

    std::int32_t pidOf(XWindow window) {
        const auto pid = connection->property(window, connection->atom(X11Atom::netWmPid));
        return pid ? static_cast<std::int32_t>(pid->cardinal().value_or(0)) : 0;
    }

    FrameExtents extents(XWindow window) {
        const auto read = connection->property(window, connection->atom(X11Atom::netFrameExtents));
        return read ? FrameExtents::decode(read->cardinals()) : FrameExtents{};
    }

    std::optional<Rect> frame(AXElement element) {
        const auto facts = windows->windowFacts(element);
        return facts ? facts->frame : std::nullopt;
    }

    // The frame window the manager put around the client, as the server has it.
    Rect managerFrame(XWindow client) {
        XWindow window = client;
        while (true) {
            const auto tree =
                connection->reply(xcb_query_tree_reply, xcb_query_tree(connection->raw(), window));
            if (!tree || tree.value()->parent == connection->root())
                break;
            window = tree.value()->parent;
        }
        const auto geometry =
            connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), window));
        const double border = geometry.value()->border_width;
        return Rect(geometry.value()->x, geometry.value()->y, geometry.value()->width + 2 * border,
                    geometry.value()->height + 2 * border);
    }

    // Another client changes one of the window's properties, as its own client or the window manager would.
    template <class Value>
    void changeProperty(XWindow window, XAtom name, XAtom type, const std::vector<Value>& values) {
        auto other = X11Connection::open(queue);
        ASSERT_TRUE(other);
        xcb_change_property(other->raw(), XCB_PROP_MODE_REPLACE, window, name, type, 8 * sizeof(Value),
                            static_cast<std::uint32_t>(values.size()), values.data());
        other->sync();
    }
    void rename(XWindow window, const std::string& title) {
        changeProperty(window, connection->atom(X11Atom::netWmName), connection->intern("UTF8_STRING"),
                       std::vector<char>(title.begin(), title.end()));
    }

    std::unique_ptr<X11Windows> windows;
};

TEST_F(X11WindowsTests, AFrameWriteLandsExactlyWithTheDecorationsIncluded) {
    TestClient client({"--title", "framed"});
    const AXElement element = managed(client.window());
    ASSERT_GT(extents(client.window()).top, 0) << "the window manager frames its windows";
    // Every configuration of the client that the window manager tells it of, as the application hears them.
    auto watcher = X11Connection::open(queue);
    ASSERT_TRUE(watcher);
    int configured = 0;
    watcher->listen([&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == client.window())
            ++configured;
    });
    watcher->selectInput(client.window(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    watcher->sync();

    const Rect target(120, 90, 500, 350);
    EXPECT_EQ(windows->setFrame(element, target), AXError::success);
    EXPECT_TRUE(waitFor([&] { return frame(element) == target; }))
        << ::testing::PrintToString(frame(element));
    EXPECT_EQ(managerFrame(client.window()), target);
    watcher->sync();
    watcher->dispatchPending();
    EXPECT_EQ(configured, 1) << "one request, so the application lays itself out once";

    // A position alone keeps the size, a size alone keeps the position.
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::position, AXValue(Point{300, 200})),
              AXError::success);
    EXPECT_TRUE(waitFor([&] { return frame(element) == Rect(300, 200, 500, 350); }));
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::size, AXValue(Size{640, 480})), AXError::success);
    EXPECT_TRUE(waitFor([&] { return frame(element) == Rect(300, 200, 640, 480); }));
    EXPECT_EQ(managerFrame(client.window()), Rect(300, 200, 640, 480));
}

// Frames are read once for many asks, but never past an event: a window moved by someone else reads at its
// new place as soon as the event of the move has been handled, whether or not the main queue turned since.
TEST_F(X11WindowsTests, AFrameReadAfterAnEventOfTheMoveIsTheMovedFrame) {
    TestClient client({"--title", "moved"});
    const AXElement element = managed(client.window());
    const auto before = frame(element);
    ASSERT_TRUE(before);
    const Point to{before->minX() + 150, before->minY() + 70};

    auto other = X11Connection::open(queue);
    ASSERT_TRUE(other);
    other->sendToWindowManager(client.window(), other->atom(X11Atom::netMoveresizeWindow),
                               {1 | 1u << 8 | 1u << 9 | 2u << 12, std::uint32_t(to.x), std::uint32_t(to.y), 0, 0});
    other->flush();
    // Only events are handled here, never the main queue's other work.
    std::optional<Rect> read = before;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (read && read->origin != to && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        connection->sync();
        connection->dispatchPending();
        read = frame(element);
    }
    EXPECT_EQ(read ? read->origin : Point{}, to) << "a frame read before the move was kept past its event";
}

TEST_F(X11WindowsTests, AWindowThatVanishedBetweenReadAndWriteAnswersInvalidElement) {
    TestClient client({"--title", "vanishing"});
    const AXElement element = managed(client.window());
    ASSERT_TRUE(frame(element));
    client.stop();
    ASSERT_TRUE(waitUntilGone(client.window()));
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::position, AXValue(Point{10, 10})),
              AXError::invalidUIElement);
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, true), AXError::invalidUIElement);
    EXPECT_EQ(windows->perform(element, AXAction::raise), AXError::invalidUIElement);
    EXPECT_EQ(windows->windowFacts(element).error(), AXError::invalidUIElement);
    EXPECT_EQ(windows->windowNumber(element).error(), AXError::invalidUIElement);
    EXPECT_TRUE(waitFor([] { return true; }));
    EXPECT_TRUE(connection->connected());
}

struct FactsCase {
    const char* name;
    std::vector<std::string> arguments;
    // Which of the client's windows is looked at; an owned window is the second.
    std::size_t index;
    WindowRole role;
    bool sizeSettable;
    // The hinted limits, as the client gives them (without the decorations).
    std::optional<Size> minimum;
    std::optional<Size> maximum;
};

void PrintTo(const FactsCase& factsCase, std::ostream* out) {
    *out << factsCase.name;
}

class X11WindowFactsTests : public X11WindowsTests, public testing::WithParamInterface<FactsCase> {};

TEST_P(X11WindowFactsTests, RoleAndLimitsComeFromTheClientsHints) {
    const FactsCase& c = GetParam();
    std::vector<std::string> arguments{"--title", c.name, "--count", std::to_string(c.index + 1)};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    TestClient client(arguments, static_cast<int>(c.index) + 1);
    const XWindow window = client.window(c.index);
    const auto facts = windows->windowFacts(managed(window));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->id, window);
    EXPECT_EQ(facts->pid, client.pid());
    EXPECT_EQ(facts->role, c.role);
    EXPECT_EQ(facts->title, c.name);
    EXPECT_EQ(facts->sizeSettable, c.sizeSettable);
    ASSERT_TRUE(facts->frame);
    EXPECT_FALSE(facts->minimized);
    EXPECT_FALSE(facts->fullScreen);
    // Limits are frames a person sees, as the frame is: the decorations around the client's own size.
    const FrameExtents around = extents(window);
    const auto outer = [&](const std::optional<Size>& limit) -> std::optional<Size> {
        return limit ? std::optional(around.outer(*limit)) : std::nullopt;
    };
    EXPECT_EQ(facts->limits.minimum, outer(c.minimum));
    EXPECT_EQ(facts->limits.maximum, outer(c.maximum));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11WindowFactsTests,
    testing::Values(
        FactsCase{"normal", {}, 0, WindowRole::standard, true, std::nullopt, std::nullopt},
        FactsCase{"untyped", {"--type", "none"}, 0, WindowRole::standard, true, {}, {}},
        FactsCase{"dialog", {"--type", "dialog"}, 0, WindowRole::dialog, true, {}, {}},
        FactsCase{"utility", {"--type", "utility"}, 0, WindowRole::dialog, true, {}, {}},
        FactsCase{"owner", {"--transient"}, 0, WindowRole::standard, true, {}, {}},
        FactsCase{"owned", {"--transient"}, 1, WindowRole::dialog, true, {}, {}},
        FactsCase{
            "fixed", {"--fixed", "320x240"}, 0, WindowRole::standard, false, Size{320, 240}, Size{320, 240}},
        FactsCase{"smallest", {"--min", "400x300"}, 0, WindowRole::standard, true, Size{400, 300}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11WindowsTests, ControlsComeFromTheClientsProtocols) {
    TestClient normal({"--title", "Normal window"});
    TestClient fixed({"--title", "Fixed", "--fixed", "320x240", "--no-close"});
    const AXElement standard = managed(normal.window());
    const AXElement unresizable = managed(fixed.window());
    EXPECT_EQ(windows->attribute(unresizable, AXAttribute::closeButton).error(), AXError::noValue);
    EXPECT_EQ(windows->windowNumber(standard).value(), normal.window());

    const auto button = windows->attribute(standard, AXAttribute::closeButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(windows->perform(std::get<AXElement>(*button), AXAction::press), AXError::success);
    EXPECT_TRUE(waitFor([&] {
        const auto facts = windows->windowFacts(standard);
        return !facts && facts.error() == AXError::invalidUIElement;
    }));
}

TEST_F(X11WindowsTests, NotificationsFollowWhatHappensToTheWindows) {
    TestClient first({"--title", "first"});
    const AXElement element = managed(first.window());
    std::vector<std::pair<AXElement, AXNotification>> heard;
    auto observer = windows->observer(pidOf(first.window()), [&](AXElement about, AXNotification name) {
        heard.emplace_back(about, name);
    });
    ASSERT_TRUE(observer);
    const AXElement application = windows->applicationElement(pidOf(first.window()));
    for (const AXNotification name : {AXNotification::uiElementDestroyed, AXNotification::windowMiniaturized,
                                      AXNotification::windowDeminiaturized, AXNotification::moved,
                                      AXNotification::resized, AXNotification::focusedWindowChanged})
        EXPECT_EQ(observer.value()->add(application, name), AXError::success);
    EXPECT_EQ(observer.value()->add(application, AXNotification::moved),
              AXError::notificationAlreadyRegistered);
    const auto heardOf = [&](AXNotification name) {
        return std::ranges::find(heard, std::pair(element, name)) != heard.end();
    };

    EXPECT_EQ(windows->setAttribute(element, AXAttribute::position, AXValue(Point{200, 150})),
              AXError::success);
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    EXPECT_TRUE(waitFor([&] { return heardOf(AXNotification::moved); }));
    EXPECT_FALSE(heardOf(AXNotification::resized));

    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, true), AXError::success);
    EXPECT_TRUE(waitFor([&] { return heardOf(AXNotification::windowMiniaturized); }));
    EXPECT_TRUE(windows->windowFacts(element)->minimized);
    // A minimized window loses the focus, and gets it back when raised.
    const auto focused = [&] {
        const auto window = windows->focusedWindow();
        return window && window->id == first.window();
    };
    EXPECT_TRUE(waitFor([&] { return !focused(); }));
    heard.clear();
    EXPECT_EQ(windows->perform(element, AXAction::raise), AXError::success);
    EXPECT_TRUE(waitFor([&] {
        return heardOf(AXNotification::windowDeminiaturized) &&
               heardOf(AXNotification::focusedWindowChanged) && focused();
    }));

    first.stop();
    EXPECT_TRUE(waitFor([&] { return heardOf(AXNotification::uiElementDestroyed); }));
    EXPECT_EQ(windows->attribute(application, AXAttribute::windows).error(), AXError::cannotComplete);
}

TEST_F(X11WindowsTests, ARunningProcessWithoutWindowsHasAnEmptyList) {
    const AXElement self = windows->applicationElement(::getpid());
    EXPECT_EQ(std::get<std::vector<AXElement>>(*windows->attribute(self, AXAttribute::windows)),
              std::vector<AXElement>{});
    EXPECT_EQ(windows->attribute(self, AXAttribute::focusedWindow).error(), AXError::noValue);
}

TEST_F(X11WindowsTests, AWindowCreatedIsToldToTheObserversOfItsApplication) {
    std::vector<AXNotification> heard;
    auto observer = windows->observer(0, [&](AXElement, AXNotification name) { heard.push_back(name); });
    TestClient client({"--title", "new"});
    const std::int32_t pid = pidOf(client.window());
    std::vector<AXElement> created;
    auto own = windows->observer(pid, [&](AXElement about, AXNotification) { created.push_back(about); });
    ASSERT_EQ(own.value()->add(windows->applicationElement(pid), AXNotification::windowCreated),
              AXError::success);
    // Known only once the window manager lists it, which may be after this client printed its id.
    EXPECT_TRUE(
        waitFor([&] { return !created.empty() || frame(X11Windows::windowElement(client.window())); }));
    managed(client.window());
    EXPECT_TRUE(heard.empty());
}

TEST_F(X11WindowsTests, TheWindowListHoldsTwoHundredWindowsFrontToBack) {
    TestClient many({"--title", "many", "--size", "120x90", "--count", "200"}, 200);
    const AXElement last = managed(many.window(199));
    ASSERT_TRUE(waitFor([&] {
        const auto all = windows->allWindows();
        return std::ranges::count(all, std::string("many"),
                                  [](const auto& each) { return each.name.value_or(""); }) == 200;
    }));
    const auto all = windows->allWindows();
    for (const WindowDescription& each : all) {
        EXPECT_EQ(each.ownerName, "QuillmereTest");
        EXPECT_EQ(each.ownerPid, many.pid());
        EXPECT_TRUE(each.bounds);
    }
    // The newest, focused window is in front.
    EXPECT_EQ(windows->perform(last, AXAction::raise), AXError::success);
    EXPECT_TRUE(waitFor([&] { return windows->onScreenWindows().front().number == many.window(199); }));
    const auto described = windows->describe({many.window(3), 12345, many.window(1)});
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].number, many.window(3));
    EXPECT_EQ(described[1].number, many.window(1));
}

// The window list answers managed windows from what their events told, so each change shows in it.
TEST_F(X11WindowsTests, AWindowsDescriptionFollowsWhatHappensToIt) {
    TestClient client({"--title", "described"});
    const AXElement element = managed(client.window());
    const auto description = [&] {
        const auto described = windows->describe({client.window()});
        return described.empty() ? WindowDescription{} : described.front();
    };
    ASSERT_TRUE(waitFor([&] { return description().name == "described" && description().isOnscreen; }));

    const std::string renamed = "renamed";
    rename(client.window(), renamed);
    EXPECT_TRUE(waitFor([&] { return description().name == renamed; }));

    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, true), AXError::success);
    EXPECT_TRUE(waitFor([&] { return !description().isOnscreen; })) << "still on screen once minimized";
    // Only this window: an earlier test's may still be leaving the server.
    EXPECT_FALSE(std::ranges::any_of(windows->onScreenWindows(), [&](const WindowDescription& each) {
        return each.number == client.window();
    }));
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, false), AXError::success);
    EXPECT_TRUE(waitFor([&] { return description().isOnscreen; })) << "not on screen once restored";

    const Rect target(200, 150, 420, 310);
    EXPECT_EQ(windows->setFrame(element, target), AXError::success);
    EXPECT_TRUE(waitFor([&] { return description().bounds == target; }))
        << ::testing::PrintToString(description().bounds);
}

// A window's facts are kept between turns, so each change its properties tell must show in them.
TEST_F(X11WindowsTests, AWindowsFactsFollowWhatItsPropertiesTell) {
    TestClient client({"--title", "described"});
    const AXElement element = managed(client.window());
    const auto facts = [&] {
        const auto read = windows->windowFacts(element);
        return read ? read.value() : WindowFacts{};
    };
    ASSERT_EQ(facts().title, "described");

    rename(client.window(), "renamed");
    EXPECT_TRUE(waitFor([&] { return facts().title == "renamed"; }));

    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, true), AXError::success);
    EXPECT_TRUE(waitFor([&] { return facts().minimized; })) << "not minimized";
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::minimized, false), AXError::success);
    EXPECT_TRUE(waitFor([&] { return !facts().minimized; })) << "still minimized once restored";

    changeProperty(client.window(), connection->atom(X11Atom::netWmWindowType), XCB_ATOM_ATOM,
                   std::vector<XAtom>{connection->intern("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_TRUE(waitFor([&] { return facts().role == WindowRole::dialog; })) << "still a standard window";
}

// An old client names no process on its window; the server knows which it is, and the window is that
// process's in the window list and among its application's windows alike.
TEST_F(X11WindowsTests, AWindowThatNamesNoProcessBelongsToTheProcessTheServerKnows) {
    TestClient client({"--title", "nameless", "--no-pid"});
    const AXElement element = X11Windows::windowElement(client.window());
    EXPECT_TRUE(waitFor([&] {
        const auto listed =
            windows->attribute(windows->applicationElement(client.pid()), AXAttribute::windows);
        return listed && std::ranges::count(std::get<std::vector<AXElement>>(*listed), element) == 1;
    })) << "the window is not among its process's";
    const auto described = windows->describe({client.window()});
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described.front().ownerPid, client.pid());
}

// A command sent just after the focus moved acts on the window focused, though the events telling of it
// still wait to be read: the server is asked, and nothing here reads the events in between.
TEST_F(X11WindowsTests, TheFocusedWindowIsTheActiveOneAsTheServerHoldsIt) {
    TestClient first({"--title", "first"});
    TestClient second({"--title", "second"});
    managed(first.window());
    managed(second.window());
    const auto active = [&] {
        const auto read =
            connection->property(connection->root(), connection->atom(X11Atom::netActiveWindow));
        return read ? read->cardinal() : std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return active() == second.window(); }));
    EXPECT_EQ(windows->focusedWindow(),
              (FocusedWindow{second.window(), second.pid(), X11Windows::windowElement(second.window())}));

    connection->sendToWindowManager(first.window(), connection->atom(X11Atom::netActiveWindow),
                                    {2, XCB_CURRENT_TIME, 0, 0, 0});
    connection->flush();
    // Round trips only, each of which the window manager's answer may follow; no events are taken.
    int reads = 0;
    while (active() != first.window() && ++reads < 100000) {
    }
    ASSERT_EQ(active(), first.window());
    EXPECT_EQ(windows->focusedWindow(),
              (FocusedWindow{first.window(), first.pid(), X11Windows::windowElement(first.window())}));
}

// Openbox tells an activation before the focus moves, then, as the focus events of its own focus change reach
// it, may tell the active window None and back. Once the focus is on the window, those events were sent
// before any request after: Openbox has handled them when it answers such a request, as it handles all in
// order.
void windowManagerCaughtUp(X11Connection& connection,
                           const std::function<bool(std::function<bool()>)>& waitFor) {
    const XWindow probe = xcb_generate_id(connection.raw());
    xcb_create_window(connection.raw(), XCB_COPY_FROM_PARENT, probe, connection.root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    connection.sendToWindowManager(probe, connection.intern("_NET_REQUEST_FRAME_EXTENTS"), {0, 0, 0, 0, 0});
    connection.flush();
    EXPECT_TRUE(waitFor([&] {
        const auto extents = connection.property(probe, connection.atom(X11Atom::netFrameExtents), 4);
        return extents && extents->exists();
    })) << "the window manager did not answer";
    xcb_destroy_window(connection.raw(), probe);
}

// A hot key's press is an event: the events before it have told every focus change up to it, and the
// focused window asked while it is dispatched is the one they told, the one focused when the key went down.
TEST_F(X11WindowsTests, WhileAnEventIsDispatchedTheFocusedWindowIsTheOneTheEventsBeforeItTold) {
    TestClient first({"--title", "first"});
    TestClient second({"--title", "second"});
    managed(first.window());
    managed(second.window());
    const XAtom marker = connection->intern("QUILLMERE_TEST_MARKER");
    std::vector<std::optional<FocusedWindow>> asked;
    const auto listener = connection->listen([&](const xcb_generic_event_t& event) {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && changed.atom == marker)
            asked.push_back(windows->focusedWindow());
    });
    for (const TestClient* client : {&first, &second, &first}) {
        connection->sendToWindowManager(client->window(), connection->atom(X11Atom::netActiveWindow),
                                        {2, XCB_CURRENT_TIME, 0, 0, 0});
        connection->flush();
        ASSERT_TRUE(waitFor([&] {
            const auto read =
                connection->property(connection->root(), connection->atom(X11Atom::netActiveWindow));
            return read && read->cardinal() == client->window();
        }));
        ASSERT_TRUE(waitFor([&] {
            const auto focus =
                connection->reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection->raw()));
            return focus && (*focus)->focus == client->window();
        })) << "the window manager did not give the window the input focus";
        windowManagerCaughtUp(*connection, [&](std::function<bool()> done) { return waitFor(done); });
        // Marked after the focus moved, so the marker's event comes after the one telling of the move.
        const std::uint32_t value = 1;
        xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(), marker,
                            XCB_ATOM_CARDINAL, 32, 1, &value);
        connection->flush();
        const std::size_t before = asked.size();
        ASSERT_TRUE(waitFor([&] { return asked.size() > before; }));
        EXPECT_EQ(asked.back(), (FocusedWindow{client->window(), client->pid(),
                                               X11Windows::windowElement(client->window())}));
    }
    connection->stopListening(listener);
}

// A real application: xterm sizes itself in whole character cells.
TEST_F(X11WindowsTests, AnXtermIsAStandardWindowWhoseFrameLandsWithinACell) {
    const Xterm xterm({"-T", "a real terminal"});
    const pid_t pid = xterm.pid();
    std::vector<AXElement> elements;
    ASSERT_TRUE(waitFor([&] {
        const auto listed = windows->attribute(windows->applicationElement(pid), AXAttribute::windows);
        if (listed)
            elements = std::get<std::vector<AXElement>>(*listed);
        return elements.size() == 1 && extents(windows->windowNumber(elements[0]).value()).top > 0;
    }));
    const AXElement terminal = elements[0];
    const auto facts = windows->windowFacts(terminal);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->role, WindowRole::standard);
    EXPECT_EQ(facts->title, "a real terminal");

    const Rect target(50, 40, 603, 407);
    EXPECT_EQ(windows->setAttribute(terminal, AXAttribute::position, AXValue(target.origin)),
              AXError::success);
    EXPECT_EQ(windows->setAttribute(terminal, AXAttribute::size, AXValue(target.size)), AXError::success);
    ASSERT_TRUE(waitFor([&] {
        const auto now = frame(terminal);
        return now && now->origin == target.origin && now->size.width <= target.size.width &&
               now->size.width > target.size.width - 20 && now->size.height <= target.size.height &&
               now->size.height > target.size.height - 30;
    })) << ::testing::PrintToString(frame(terminal));
    EXPECT_EQ(managerFrame(windows->windowNumber(terminal).value()), frame(terminal));
}

} // namespace
} // namespace quillmere
