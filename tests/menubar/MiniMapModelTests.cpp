/*
 * Tests MiniMapModel over a simulated managed desktop. The tests cover when its setters notify
 * observers (some only on a change, others on every assignment), how a shortcut's text is picked
 * from the key bindings and the desktop's words, and that refresh reads both the map and the
 * profile files. They also check that send schedules a map refresh sendRefreshDelay later. Member
 * initializers run before the constructor body, so the display, the editor window and the model
 * all exist before the manager is started.
 */
#include "menubar/MiniMapModel.h"
#include "support/ManagedDesktop.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// One display of two Desktops with an editor window on the first, the manager started, and a model over it
// that counts its notifications.
struct MiniMapModelTest : testing::Test {
    MiniMapModelTest() {
        managed.start();
        // Every notification of the model increments notified; the tests compare its value before
        // and after each step.
        model.observe([this] { ++notified; });
    }

    std::vector<SpaceId> order() const { return managed.desktop.spaceOrder(main); }
    // Looks up the first display's card whose id sits at position `place` in the desktop's space
    // order. The result is empty when that space has no windows or is not in the model yet.
    std::vector<WindowId> windowsOn(std::size_t place) const {
        std::vector<WindowId> windows;
        for (const MiniSpace& space : model.displays().at(0).spaces)
            if (space.id == order()[place])
                for (const MiniWindow& window : space.windows)
                    windows.push_back(window.id);
        return windows;
    }

    ManagedDesktop managed;
    const DisplayId main = managed.desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const WindowId editor = managed.desktop.openWindow(managed.launch("Editor"), {.frame = {100, 100, 500, 400}});
    MiniMapModel model{managed.manager(), managed.queue, managed.previews, managed.profiles, {}};
    int notified = 0;
};

TEST_F(MiniMapModelTest, ErrorsAndSettingsNotifyOnChangeDisplaysAndStatusOnEveryAssignment) {
    model.setConfigError("config.json: line 3: a comma is missing");
    model.setConfigError("config.json: line 3: a comma is missing");
    // The same error twice gives one notification.
    EXPECT_EQ(notified, 1);
    model.setSettings(Settings::default_(DesktopWords::mac));
    model.setAccessibilityLost(false);
    model.setProfiles({});
    model.setProfileProblems({});
    // These setters are given values equal to the current ones, so none of them notifies.
    EXPECT_EQ(notified, 1) << "nothing changed";
    model.setStatus(managed.manager().status());
    model.setStatus(managed.manager().status());
    // setStatus notifies even when the status is unchanged: 1 + 2 = 3.
    EXPECT_EQ(notified, 3);
    model.setDisplays({});
    model.setDisplays({});
    // setDisplays too notifies on every call, empty or not: 3 + 2 = 5.
    EXPECT_EQ(notified, 5);
}

TEST_F(MiniMapModelTest, ShortcutIsTheFirstChordInTextOrderWhileShortcutsAreOn) {
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.keys = {{"ctrl-alt-p", "pause"}, {"alt-p", "pause"}, {"ctrl-alt-1", "load Home"}, {"cmd-left", "float"}};
    model.setSettings(settings);
    // Both "ctrl-alt-p" and "alt-p" are bound to pause. "alt-p" sorts first as text, so it wins
    // even though it is listed second.
    EXPECT_EQ(model.shortcut("pause"), "⌥P");
    EXPECT_EQ(model.shortcut("load Home"), "⌃⌥1");
    EXPECT_EQ(model.shortcut("float"), "⌘←");
    // An action with no binding has no shortcut.
    EXPECT_EQ(model.shortcut("load Work"), std::nullopt);
    settings.keys = {{"ctrl-alt-p", "pause"}};
    model.setSettings(settings);
    // With "alt-p" gone, the only chord left is shown.
    EXPECT_EQ(model.shortcut("pause"), "⌃⌥P");
    settings.shortcuts = false;
    model.setSettings(settings);
    EXPECT_EQ(model.shortcut("pause"), std::nullopt) << "chords are bound but shortcuts are off";
}

TEST_F(MiniMapModelTest, OnLinuxShortcutsAreWrittenInWords) {
    MiniMapModel linuxModel{managed.manager(),         managed.queue, managed.previews, managed.profiles, {},
                            DesktopWords::linuxDesktop};
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.keys = {{"ctrl-alt-p", "pause"}, {"cmd-left", "float"}};
    linuxModel.setSettings(settings);
    EXPECT_EQ(linuxModel.shortcut("pause"), "Ctrl+Alt+P");
    EXPECT_EQ(linuxModel.shortcut("float"), "Super+Left");
}

TEST_F(MiniMapModelTest, RefreshReadsTheMapAndTheProfiles) {
    std::filesystem::create_directories(managed.profiles.directory());
    // A profile file that cannot be parsed; refresh must report it as a problem rather than drop
    // it.
    std::ofstream(managed.profiles.directory() / "Broken.json") << "{";
    model.refresh(false);
    ASSERT_EQ(model.displays().size(), 1u);
    EXPECT_EQ(windowsOn(0), std::vector<WindowId>{editor});
    ASSERT_EQ(model.profileProblems().size(), 1u);
    EXPECT_EQ(model.profileProblems()[0].file.filename(), "Broken.json");
}

TEST_F(MiniMapModelTest, ASendRefreshesTheMapATenthOfASecondLater) {
    model.refresh(false);
    model.send(editor, order()[1], true);
    // 99 ms after the send the map is not read yet; one more millisecond reaches exactly 100 ms.
    managed.advance(std::chrono::milliseconds(99));
    EXPECT_EQ(windowsOn(1), std::vector<WindowId>{}) << "not read yet";
    managed.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(windowsOn(1), std::vector<WindowId>{editor});

    // Every send has its own refresh.
    const int before = notified;
    model.send(editor, order()[0], true);
    model.send(editor, order()[1], true);
    // Two sends inside one delay are not merged: each one gives its own notification.
    managed.advance(MiniMapModel::sendRefreshDelay);
    EXPECT_EQ(notified - before, 2);
}

} // namespace
} // namespace quillmere
