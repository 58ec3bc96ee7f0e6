#include "support/SettingsModelFixture.h"

namespace quillmere {
namespace {

// The settings model of a session whose windows an X11 window manager arranges.
class X11SettingsModelTest : public SettingsModelTest {
  protected:
    X11SettingsModelTest() : SettingsModelTest(true) {}

    std::vector<std::string> ids() const {
        std::vector<std::string> ids;
        for (const SetupCheck& check : model->checks())
            ids.push_back(check.id);
        return ids;
    }
};

TEST_F(X11SettingsModelTest, countsTheWindowManagersWarningsOnEveryRefresh) {
    // The Mac's settings of the simulated system are all wrong, and count for nothing here.
    managed.desktop.setTrusted(false);
    model->refresh();
    EXPECT_EQ(ids(), (std::vector<std::string>{"Window manager: Openbox", "4 desktops",
                                               "Compositing manager: none"}));
    EXPECT_EQ(model->problemCount(), 0) << "no compositing manager is only a suggestion";

    windowManager.facts.missingHints = {"_NET_MOVERESIZE_WINDOW", "_NET_FRAME_EXTENTS"};
    windowManager.facts.desktops = 1;
    model->refresh();
    EXPECT_EQ(model->problemCount(), 1)
        << "the window manager, once for both hints; one desktop is a suggestion";
    EXPECT_EQ(ids()[1], "Add a few desktops");

    windowManager.facts.name.reset();
    model->refresh();
    EXPECT_EQ(ids().front(), "Window manager: none");
    EXPECT_EQ(model->problemCount(), 1);
}

// Chords the Mac keeps for itself are free on X11, whose desktop holds its own through key grabs.
TEST_F(X11SettingsModelTest, theMacsReservedChordsAreFree) {
    edit([](Settings& settings) { settings.keys.insert_or_assign("alt-left", "focus west"); });
    later();
    model->setModifiers({KeyChord::Modifier::ctrl}, {"focus west"});
    EXPECT_EQ(model->settings().keys.at("ctrl-left"), "focus west");
    EXPECT_FALSE(model->settings().keys.contains("alt-left"));
}

// The notices write chords as a Linux desktop does, those of a preset's notes too.
TEST_F(X11SettingsModelTest, noticesNameChordsInWords) {
    model->apply(KeyPreset{.id = "taking",
                           .name = "Taking",
                           .keys = {{"ctrl-alt-h", "focus west"}},
                           .unmatched = {"Splitting with {alt-e}"},
                           .fallbacks = {{"ctrl-alt-9", "place left"}}});
    EXPECT_EQ(model->notice(),
              "Using Taking's shortcuts. Not in Quillmere: Splitting with Alt+E. Moved to make "
              "room: place left to Ctrl+Alt+9.");
}

} // namespace
} // namespace quillmere
