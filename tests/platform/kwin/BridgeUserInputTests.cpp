// How long ago the user last gave input, as a Wayland compositor tells it, on a clock that moves only when
// the test advances it: the presses of KWin's global shortcuts on the bus, the presses of the bridge's own
// shortcuts, a drag's start, and the idle time a bridge tells with a desktop switch. Each is the user's
// latest input of its kind from when Quillmere hears it, and the idle time counts back from then for every
// kind.

#include "platform/kwin/BridgeOnManualClock.h"

#include <limits>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class BridgeUserInput : public BridgeOnManualClock {
  protected:
    void SetUp() override {
        BridgeOnManualClock::SetUp();
        script.hello(samples::snapshot({samples::window("{a}", ::getpid(), samples::rect(0, 0, 800, 600))}));
        bundle.emplace(desktop->bundle(ownWindows));
    }

    double since(EventType type) {
        return bundle->events.secondsSinceLastEventType(EventSourceStateID::hidSystem, type);
    }
    // Until Quillmere has heard it and told the desktop's parts.
    void told(const json& happened) {
        ASSERT_TRUE(script.events(json::array({happened})));
        queue.advance(0ms);
    }
    // KWin's shortcut service inside KWin says so on the bus, as for Ctrl+F2.
    void kwinShortcutPressed() {
        auto pressed = QDBusMessage::createSignal("/component/kwin", "org.kde.kglobalaccel.Component",
                                                  "globalShortcutPressed");
        pressed << QString("kwin") << QString("Switch to Desktop 2") << qlonglong(0);
        fakeKWin.connection().send(pressed);
    }

    static constexpr double never = std::numeric_limits<double>::max();
    FakeBridge script{fakeKWin.connection(), fakeKWin.token()};
    std::optional<Desktop> bundle;
};

TEST_F(BridgeUserInput, TheUsersKeysDragsAndIdleTimeAreTheLatestInput) {
    for (const EventType type : {EventType::keyDown, EventType::leftMouseDown, EventType::rightMouseDown})
        EXPECT_EQ(since(type), never) << "nothing was told yet";

    ASSERT_TRUE(fakeKWin.connection().registerService("org.kde.kglobalaccel"));
    kwinShortcutPressed();
    EXPECT_TRUE(runEventsUntil([&] { return since(EventType::keyDown) == 0; })) << "KWin's key was not heard";
    queue.advance(3s);
    EXPECT_EQ(since(EventType::keyDown), 3.0);
    EXPECT_EQ(since(EventType::leftMouseDown), never);

    told({{"type", "shortcut"}, {"name", "quillmere-Ctrl+Alt+Left"}});
    EXPECT_EQ(since(EventType::keyDown), 0.0) << "the bridge's shortcut";
    queue.advance(1s);
    told({{"type", "moveResize"},
          {"id", "{a}"},
          {"phase", "start"},
          {"frame", samples::rect(0, 0, 800, 600)},
          {"pointer", {{"x", 100}, {"y", 10}}}});
    EXPECT_EQ(since(EventType::leftMouseDown), 0.0) << "the drag's press";
    EXPECT_EQ(since(EventType::keyDown), 1.0);

    queue.advance(10s);
    json switched = {
        {"type", "desktops"},
        {"desktops", {{{"id", "d1"}, {"name", "Desktop 1"}}, {{"id", "d2"}, {"name", "Desktop 2"}}}},
        {"currentDesktop", "d2"}};
    told(switched);
    EXPECT_EQ(since(EventType::keyDown), 11.0) << "a switch without an idle time tells nothing of the user";
    switched["currentDesktop"] = "d1";
    switched["idle"] = 250;
    told(switched);
    for (const EventType type : {EventType::keyDown, EventType::leftMouseDown, EventType::rightMouseDown})
        EXPECT_EQ(since(type), 0.25) << "the idle time stands for every kind";
    switched["currentDesktop"] = "d2";
    switched["idle"] = 20000;
    told(switched);
    EXPECT_EQ(since(EventType::keyDown), 0.25) << "an older input moves nothing back";
}

} // namespace
} // namespace quillmere
