#include "X11Session.h"
#include "platform/x11/GrabModifiers.h"
#include "platform/x11/X11HotKeys.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <xcb/xtest.h>

namespace quillmere {
namespace {

// The Mac key codes of the keys typed, and Carbon modifier masks.
constexpr std::uint32_t macL = 37, macH = 4, option = 0x0800, shift = 0x0200;
constexpr std::uint16_t capsLock = XCB_MOD_MASK_LOCK, numLock = XCB_MOD_MASK_2;

// Hot keys registered over our connection, typed on the keyboard of a second client through XTest, which
// also grabs keys as another application would. Alt-H is a marker: keys reach the grabbing client in the
// order they were typed, so once the marker has fired every press typed before it has come in.
class X11HotKeysTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        other = X11Connection::open(queue);
        ASSERT_TRUE(other);
        hotKeys.emplace(*connection);
        hotKeys->installHotKeyHandler([this](HotKeyId id) { fired.push_back(id.id); });
    }
    void TearDown() override {
        hotKeys.reset();
        if (other)
            setLocks(0);
    }

    // Presses the keys in order, then releases them the other way round.
    void type(std::initializer_list<xcb_keycode_t> keys) {
        for (const xcb_keycode_t key : keys)
            fake(XCB_KEY_PRESS, key);
        for (const xcb_keycode_t key : std::ranges::reverse_view(keys))
            fake(XCB_KEY_RELEASE, key);
        other->flush();
    }
    void fake(std::uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(other->raw(), type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    // The modifiers the keyboard sets now, locks included.
    std::uint16_t modifiers() {
        const auto pointer =
            other->reply(xcb_query_pointer_reply, xcb_query_pointer(other->raw(), other->root()));
        return pointer ? (*pointer)->mask & 0xFF : 0;
    }
    std::uint16_t locks() { return modifiers() & (capsLock | numLock); }
    void setLocks(std::uint16_t wanted) {
        const std::uint16_t now = locks();
        if ((now ^ wanted) & capsLock)
            type({capsLockKey});
        if ((now ^ wanted) & numLock)
            type({numLockKey});
        ASSERT_TRUE(waitFor([&] { return locks() == wanted; })) << "the locks did not change";
    }

    // Types the marker and waits until it fires; the ids fired before it.
    std::vector<std::uint32_t> firedBeforeMarker() {
        type({altKey, hKey});
        EXPECT_TRUE(waitFor([&] { return std::ranges::count(fired, markerId) > 0; }))
            << "the marker did not fire";
        std::vector<std::uint32_t> before;
        for (const std::uint32_t id : fired)
            if (id != markerId)
                before.push_back(id);
        fired.clear();
        return before;
    }
    void registerMarker() { ASSERT_TRUE(hotKeys->registerHotKey(macH, option, {0, markerId})); }

    // How many of the lock combinations of the chord the other client can grab (and lets go again at once),
    // once the server has done what our connection asked.
    int grabbableByOther(xcb_keycode_t key, std::uint16_t modifiers) {
        connection->sync();
        int taken = 0;
        for (const std::uint16_t combination : withEveryLock(modifiers, capsLock | numLock)) {
            const X11Reply<xcb_generic_error_t> error(xcb_request_check(
                other->raw(), xcb_grab_key_checked(other->raw(), 0, other->root(), combination, key,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
            if (!error) {
                ++taken;
                xcb_ungrab_key(other->raw(), key, other->root(), combination);
            }
        }
        other->sync();
        return taken;
    }

    static constexpr std::uint32_t markerId = 99;
    std::unique_ptr<X11Connection> other;
    std::optional<X11HotKeys> hotKeys;
    std::vector<std::uint32_t> fired;
};

TEST_F(X11HotKeysTests, ABoundChordFiresOnceForEveryPressWhateverTheLocks) {
    ASSERT_TRUE(hotKeys->registerHotKey(macL, option | shift, {0, 1}));
    registerMarker();
    for (const std::uint16_t on : {std::uint16_t(0), numLock, capsLock, std::uint16_t(numLock | capsLock)}) {
        setLocks(on);
        type({altKey, shiftKey, lKey});
        EXPECT_EQ(firedBeforeMarker(), std::vector<std::uint32_t>{1}) << "with the locks " << on;
        type({altKey, lKey});
        EXPECT_TRUE(firedBeforeMarker().empty()) << "alt-l without shift fired, with the locks " << on;
    }
}

// Held down, the key repeats as presses only; the hot key fires for the first.
TEST_F(X11HotKeysTests, AHeldChordFiresOnceThroughTheKeysAutoRepeat) {
    ASSERT_TRUE(hotKeys->registerHotKey(macL, option, {0, 1}));
    registerMarker();
    int presses = 0;
    const auto counting = connection->listen([&](const xcb_generic_event_t& event) {
        if (event.response_type == XCB_KEY_PRESS &&
            reinterpret_cast<const xcb_key_press_event_t&>(event).detail == lKey)
            ++presses;
    });
    fake(XCB_KEY_PRESS, altKey);
    fake(XCB_KEY_PRESS, lKey);
    other->flush();
    EXPECT_TRUE(waitFor([&] { return presses >= 3; })) << "the held key did not repeat";
    fake(XCB_KEY_RELEASE, lKey);
    fake(XCB_KEY_RELEASE, altKey);
    other->flush();
    connection->stopListening(counting);
    EXPECT_EQ(firedBeforeMarker(), std::vector<std::uint32_t>{1});

    type({altKey, lKey});
    EXPECT_EQ(firedBeforeMarker(), std::vector<std::uint32_t>{1})
        << "the key did not fire again once released";
}

// Another application holds the chord, with or without Num Lock: it is already in use, and none of the
// grabs tried on the way is left behind.
TEST_F(X11HotKeysTests, AChordAnotherClientHoldsIsAlreadyInUseAndLeavesNoGrabBehind) {
    for (const std::uint16_t held : {std::uint16_t(0), numLock, std::uint16_t(capsLock | numLock)}) {
        const X11Reply<xcb_generic_error_t> error(xcb_request_check(
            other->raw(), xcb_grab_key_checked(other->raw(), 0, other->root(), XCB_MOD_MASK_1 | held, lKey,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        ASSERT_FALSE(error);
        const auto registered = hotKeys->registerHotKey(macL, option, {0, 1});
        ASSERT_FALSE(registered);
        EXPECT_EQ(registered.error(), HotKeyRegistrar::hotKeyExistsStatus) << "held with the locks " << held;
        xcb_ungrab_key(other->raw(), lKey, other->root(), XCB_MOD_MASK_1 | held);
        EXPECT_EQ(grabbableByOther(lKey, XCB_MOD_MASK_1), 4) << "held with the locks " << held;
    }
}

TEST_F(X11HotKeysTests, AChordThisApplicationRegisteredIsAlreadyInUseAndKeepsFiring) {
    ASSERT_TRUE(hotKeys->registerHotKey(macL, option, {0, 1}));
    registerMarker();
    const auto again = hotKeys->registerHotKey(macL, option, {0, 2});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), HotKeyRegistrar::hotKeyExistsStatus);
    type({altKey, lKey});
    EXPECT_EQ(firedBeforeMarker(), std::vector<std::uint32_t>{1});
}

TEST_F(X11HotKeysTests, AKeyNoPcKeyboardHasIsRefused) {
    const auto f13 = hotKeys->registerHotKey(105, option, {0, 1});
    ASSERT_FALSE(f13);
    EXPECT_EQ(f13.error(), X11HotKeys::noSuchKeyStatus);
}

// Unregistering lets go of that chord's grabs and of no other's; the rest go with the registrar.
TEST_F(X11HotKeysTests, UnregisteringReleasesExactlyItsOwnGrabs) {
    const auto l = hotKeys->registerHotKey(macL, option, {0, 1});
    ASSERT_TRUE(l);
    registerMarker();
    EXPECT_EQ(grabbableByOther(lKey, XCB_MOD_MASK_1), 0) << "held while registered";

    hotKeys->unregisterHotKey(*l);
    EXPECT_EQ(grabbableByOther(lKey, XCB_MOD_MASK_1), 4);
    EXPECT_EQ(grabbableByOther(hKey, XCB_MOD_MASK_1), 0) << "the marker's grabs went too";
    type({altKey, lKey});
    EXPECT_TRUE(firedBeforeMarker().empty()) << "an unregistered hot key fired";

    hotKeys.reset();
    EXPECT_EQ(grabbableByOther(hKey, XCB_MOD_MASK_1), 4) << "the grabs outlived the registrar";
}

} // namespace
} // namespace quillmere
