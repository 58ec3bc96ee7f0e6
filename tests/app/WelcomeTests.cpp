/*
 * Tests the welcome guide in two layers: the WelcomeModel rules on their own (which page opens,
 * the button texts, when a chosen preset is saved), then the whole Welcome window over a
 * SimulatedDesktop whose timers run on a ManualMainQueue. Time passes only when a test calls
 * queue.advance, and one second is enough for the guide to read trust and setup checks again. The
 * fixture makes the guide on the first call to welcome(), so a test sets windowManager, words,
 * environment and settings before that call. Each save of keys is recorded in saved and also
 * written to settings, so later pages read the new keys.
 */
#include "app/Welcome.h"
#include "app/WelcomeTexts.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "settings/SetupTab.h"
#include "support/FixedWindowManager.h"
#include "support/ShownTexts.h"
#include "widgets/WidgetsOfType.h"
#include "widgets/Keycap.h"
#include "widgets/SymbolPixmap.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using Page = WelcomeModel::Page;

// The guide over a simulated system with its configuration in `settings`, recording every save of keys and
// every System Settings address opened.
class WelcomeTest : public testing::Test {
  protected:
    // Every test starts untrusted, so a plain show() opens the permission page until a test grants
    // trust.
    WelcomeTest() { desktop.setTrusted(false); }

    // Builds the model's services from the fixture. The desktop serves as both the accessibility
    // and the preferences service, there are always three spaces, opening System Settings only
    // records the address, and the settings lambda returns the fixture's settings as they are when
    // it is called.
    WelcomeModel::Services services() {
        return {
            .accessibility = desktop,
            .preferences = desktop,
            .windowManager = windowManager,
            .words = words,
            .environment = environment,
            .spaceCount = [] { return 3; },
            .openSystemSettings = [this](const std::string& address) { opened.push_back(address); },
            .settings = [this] { return settings; },
        };
    }

    // A dock presence whose policy changes do nothing, which the guide needs but these tests never
    // observe.
    DockPresence dockPresence{[](ActivationPolicy) {}};

    // Makes the guide once and reuses it for the rest of the test, so cases in one test share one
    // window. A test that changes windowManager, words or environment must do so before this first
    // call.
    Welcome& welcome() {
        if (!guide)
            guide = std::make_unique<Welcome>(services(), queue, desktop, dockPresence,
                                              [this](const KeyPreset::KeyMap& keys) {
                                                  saved.push_back(keys);
                                                  // Writing the keys back lets the keys page and later
                                                  // reads of settings show what was just saved.
                                                  settings.keys = keys;
                                              });
        return *guide;
    }

    // Calling this creates the guide if needed, like welcome().
    WelcomeView& window() { return *welcome().window(); }

    QString labelText(const char* name) {
        const auto* label = window().currentPage()->findChild<QLabel*>(name);
        // Gives an empty string both for a missing label and for a label that is hidden in the
        // window, so a test can check that a header is absent either way.
        return label && label->isVisibleTo(&window()) ? label->text() : QString();
    }

    // A missing seenKey counts as not seen.
    bool seen() { return desktop.boolean(Welcome::seenKey).value_or(false); }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    Settings settings = Settings::default_(DesktopWords::mac);
    std::vector<KeyPreset::KeyMap> saved;
    std::vector<std::string> opened;
    std::unique_ptr<Welcome> guide;
    // Set before the guide is made, for a session whose windows an X11 window manager arranges.
    WindowManagerReader* windowManager = nullptr;
    // Set before the guide is made: a Linux desktop's on X11.
    DesktopWords words = DesktopWords::mac;
    // Set before the guide is made: the Linux desktop whose own keys the guide knows.
    std::optional<DesktopEnvironment> environment;
};

// A given page always wins; without one, trust picks the page: untrusted gives permission and
// trusted skips ahead to macOS.
TEST(WelcomePages, TheGivenPageElseTheTrustPicks) {
    EXPECT_EQ(WelcomeModel::pageToShow(std::nullopt, false), Page::permission);
    EXPECT_EQ(WelcomeModel::pageToShow(std::nullopt, true), Page::macOS);
    EXPECT_EQ(WelcomeModel::pageToShow(Page::keys, false), Page::keys);
    EXPECT_EQ(WelcomeModel::pageToShow(Page::permission, true), Page::permission);
}

TEST(WelcomeTexts, FollowThePageAndTheTrust) {
    struct Case {
        Page page;
        bool trusted;
        std::string_view main;
        bool skip;
    };
    // Only the untrusted permission page offers to open Accessibility settings, and the keys page
    // is the one page without Skip, whose main button reads Done.
    const Case cases[] = {
        {Page::permission, false, "Open Accessibility Settings…", true},
        {Page::permission, true, "Continue", true},
        {Page::macOS, true, "Continue", true},
        {Page::presets, false, "Continue", true},
        {Page::keys, true, "Done", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(mainButtonTitle(test.page, test.trusted), test.main);
        EXPECT_EQ(offersSkip(test.page), test.skip);
    }
    // The argument is trust: without it the tooltip adds that Quillmere starts once Accessibility
    // is on.
    EXPECT_EQ(skipHelp(true), "Close this guide");
    EXPECT_EQ(skipHelp(false), "Close this guide; Quillmere starts as soon as Accessibility is on");
}

// The last page sends the user to the status item, or where no tray shows it, says what to do instead.
TEST(WelcomeTexts, TheLastPageSaysWhereTheRestIs) {
    // The Mac words point to the menu-bar item and Spaces, the Linux words to the tray icon and
    // Desktops. A given text replaces the whole second sentence.
    EXPECT_EQ(keysPageFooter(DesktopWords::mac, std::nullopt),
              "Every action and its keys are in Settings › Keys. Click the menu-bar item for a map of your Spaces "
              "and the rest of Quillmere's actions.");
    EXPECT_EQ(keysPageFooter(DesktopWords::linuxDesktop, std::nullopt),
              "Every action and its keys are in Settings › Keys. Click the tray icon for a map of your Desktops "
              "and the rest of Quillmere's actions.");
    EXPECT_EQ(keysPageFooter(DesktopWords::linuxDesktop, "Install a tray."),
              "Every action and its keys are in Settings › Keys. Install a tray.");
}

TEST_F(WelcomeTest, APresetIsSavedOnlyAfterARowWasClickedAndOnlyWhenTheKeysChange) {
    const KeyPreset& rectangle = KeyPreset::rectangle();
    KeyPreset::KeyMap edited = Settings::default_(DesktopWords::mac).keys;
    edited["ctrl-alt-x"] = "float";
    struct Case {
        const char* name;
        KeyPreset::KeyMap keys;
        std::vector<std::optional<KeyPreset>> clicks;
        std::vector<KeyPreset::KeyMap> saved;
    };
    // Only the last click counts, and a save happens only if that choice's keys differ from the
    // current ones. "system row, keys as default" saves nothing because the defaults are already
    // in place. "preset then system row" with default keys saves nothing either, because the
    // rectangle click is replaced by the system row.
    const Case cases[] = {
        {"no click", edited, {}, {}},
        {"system row, keys as default", Settings::default_(DesktopWords::mac).keys, {std::nullopt}, {}},
        {"system row, keys edited", edited, {std::nullopt}, {Settings::default_(DesktopWords::mac).keys}},
        {"preset", edited, {rectangle}, {rectangle.settingsKeys()}},
        {"preset then system row", Settings::default_(DesktopWords::mac).keys, {rectangle, std::nullopt}, {}},
        {"preset then system row, keys edited",
         edited,
         {rectangle, std::nullopt},
         {Settings::default_(DesktopWords::mac).keys}},
    };
    for (const Case& test : cases) {
        settings.keys = test.keys;
        saved.clear();
        // A new model for each case, so one case's chosen preset cannot carry into the next.
        // saveKeys here only records and does not write settings.
        WelcomeModel model(services());
        model.saveKeys = [this](const KeyPreset::KeyMap& keys) { saved.push_back(keys); };
        for (const auto& click : test.clicks)
            model.choosePreset(click);
        // The save happens when the presets page is left with next(), not at the click.
        model.setPage(Page::presets);
        model.next();
        EXPECT_EQ(saved, test.saved) << test.name;
        // A click counts as a choice even when it leads to no save.
        EXPECT_EQ(model.chosePreset(), !test.clicks.empty()) << test.name;
        EXPECT_EQ(model.page(), Page::keys) << test.name;
    }
}

TEST_F(WelcomeTest, OpensOnThePermissionPageUntilTrustedAndTurnsWithinASecondOfTheGrant) {
    welcome().show();
    EXPECT_EQ(window().windowTitle(), "Welcome to Quillmere");
    EXPECT_EQ(window().size(), QSize(560, 460));
    EXPECT_EQ(labelText("accessibilityStatus"), "Waiting for Accessibility permission…");
    EXPECT_FALSE(labelText("permissionHint").isEmpty());
    EXPECT_EQ(window().mainButton()->text(), "Open Accessibility Settings…");
    EXPECT_EQ(window().skipButton()->toolTip(), "Close this guide; Quillmere starts as soon as Accessibility is on");

    window().mainButton()->click();
    // The main button opens the Accessibility pane through openSystemSettings, and the guide
    // itself stays on the same page.
    EXPECT_EQ(opened, std::vector<std::string>{std::string(SetupCheck::accessibilityPane)});

    desktop.setTrusted(true);
    // The simulated trust changes at once, but the guide only shows it after its refresh, which
    // advancing one second runs.
    queue.advance(1s);
    EXPECT_EQ(labelText("accessibilityStatus"), "Accessibility is on");
    EXPECT_TRUE(labelText("permissionHint").isEmpty());
    EXPECT_EQ(window().mainButton()->text(), "Continue");
    EXPECT_EQ(window().skipButton()->toolTip(), "Close this guide");

    // Once trusted, the same button reads Continue and moves on to the checks page.
    window().mainButton()->click();
    EXPECT_EQ(welcome().model().page(), Page::macOS);
}

TEST_F(WelcomeTest, TheChecksPageLeavesOutThePermission) {
    desktop.setTrusted(true);
    welcome().show();
    EXPECT_EQ(welcome().model().page(), Page::macOS);
    // Trusted, the checks page lists five checks, and the permission is not among them.
    ASSERT_EQ(window().checkRows().size(), 5u);
    for (const SetupCheck& check : welcome().model().checks())
        EXPECT_NE(check.id, "Accessibility permission");
    EXPECT_TRUE(labelText("accessibilityStatus").isEmpty()) << "no permission header on this page";
}

// On X11 the window manager's checks, with nothing that names the Mac's system or offers to open its
// settings.
TEST_F(WelcomeTest, BesideAWindowManagerTheChecksPageIsAboutThatWindowManager) {
    FixedWindowManager openbox;
    // One missing hint, so the window manager's check starts out not ok.
    openbox.facts.missingHints = {"_NET_CLOSE_WINDOW"};
    windowManager = &openbox;
    desktop.setTrusted(true);
    welcome().show();
    EXPECT_EQ(welcome().model().page(), Page::macOS);
    ASSERT_EQ(window().checkRows().size(), 3u);
    EXPECT_EQ(welcome().model().checks().front().id, "Window manager: Openbox");
    // Beside a window manager no check has a settings button, since there is no System Settings
    // pane to open.
    for (SetupCheckRow* row : window().checkRows())
        EXPECT_EQ(row->openButton(), nullptr);
    QStringList texts;
    for (const QLabel* label : window().currentPage()->findChildren<QLabel*>())
        texts << label->text() << label->toolTip();
    EXPECT_TRUE(texts.contains("Check your desktop"));
    for (const QString& text : texts)
        for (const char* foreign : {"macOS", "Mac ", "System Settings", "Mission Control"})
            EXPECT_FALSE(text.contains(foreign)) << text.toStdString();

    openbox.facts.missingHints.clear();
    // Clearing the hint and advancing one second makes the refresh read the window manager again,
    // so the first check turns ok.
    queue.advance(1s);
    EXPECT_EQ(welcome().model().checks().front().state, SetupCheck::State::ok)
        << "the guide reads them again";
}

// A list shows a scroll bar exactly when it has something to scroll: the checks beside a window manager fit
// the page, the presets with their notes outgrow it.
TEST_F(WelcomeTest, AListShowsAScrollBarOnlyWhenItOutgrowsThePage) {
    FixedWindowManager openbox;
    windowManager = &openbox;
    words = DesktopWords::linuxDesktop;
    desktop.setTrusted(true);
    // Both pages are shown in the same window one after the other: the checks list fits and must
    // not scroll, while the presets list must.
    for (const auto& [page, scrolls] : {std::pair{Page::macOS, false}, std::pair{Page::presets, true}}) {
        welcome().show(page);
        // Lets layout run so the scroll bar's range reflects the list's real size before it is
        // read.
        QApplication::processEvents();
        const auto* list = window().currentPage()->findChild<QScrollArea*>();
        ASSERT_NE(list, nullptr);
        const QScrollBar* bar = list->verticalScrollBar();
        EXPECT_EQ(bar->maximum() > 0, scrolls) << static_cast<int>(page);
        EXPECT_EQ(bar->isVisibleTo(&window()), scrolls) << static_cast<int>(page);
    }
}

TEST_F(WelcomeTest, TheKeysPageShowsTheSavedChordsOrSaysThereAreNone) {
    // A single binding for float, so exactly one keycap appears.
    settings.keys = {{"alt-f", "float"}};
    welcome().show(Page::keys);
    const std::vector<Keycap*> keycaps = widgetsOfType<Keycap>(*window().currentPage());
    ASSERT_EQ(keycaps.size(), 1u);
    EXPECT_EQ(keycaps.front()->text(),
              QString::fromStdString(*settings.shortcutText({"float"}, DesktopWords::mac)));
    int hints = 0;
    for (const QLabel* label : window().currentPage()->findChildren<QLabel*>())
        hints += label->text() == "No shortcut yet; set one in Settings › Keys";
    // Each shortcut without a key gets this hint. With one bound, four hints remain.
    EXPECT_EQ(hints, 4);
    EXPECT_EQ(window().skipButton(), nullptr);
    EXPECT_EQ(window().mainButton()->text(), "Done");
}

// On X11 the keys are written as a Linux desktop writes them, never with the Mac's signs.
TEST_F(WelcomeTest, OnLinuxTheKeysPageNamesTheKeysInWords) {
    words = DesktopWords::linuxDesktop;
    // Linux default keys along with Linux words. No environment is set, so there is no desktop
    // whose keys could clash.
    settings = Settings::default_(DesktopWords::linuxDesktop);
    welcome().show(Page::keys);
    QStringList caps;
    for (const Keycap* keycap : widgetsOfType<Keycap>(*window().currentPage()))
        caps << keycap->text();
    EXPECT_EQ(caps, QStringList({"Ctrl+Super+H/J/K/L", "Ctrl+Alt+Super+1…9", "Shift+Super+1…9", "Super+F"}));
    EXPECT_EQ(window().currentPage()->findChild<QLabel*>("keyWarning"), nullptr) << "the defaults take no one's";
}

TEST_F(WelcomeTest, OnLinuxThePresetsAreDescribedInWords) {
    words = DesktopWords::linuxDesktop;
    welcome().show(Page::presets);
    QStringList texts;
    for (const QLabel* label : window().currentPage()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Ctrl+Super to focus, Shift+Super to move, Ctrl+Alt+Super to switch Desktops, place "
                               "and size. Alt stays with your applications."));
    // Neither the Mac's modifier signs nor a brace may reach a label.
    for (const QString& text : texts)
        for (const char* sign : {"⌃", "⌥", "⇧", "⌘", "{"})
            EXPECT_FALSE(text.contains(sign)) << text.toStdString();
}

// On X11 no page of the guide names what only a Mac has or writes a key with the Mac's signs.
TEST_F(WelcomeTest, OnX11NoPageSpeaksTheMacsWords) {
    FixedWindowManager openbox;
    windowManager = &openbox;
    words = DesktopWords::linuxDesktop;
    desktop.setTrusted(true);
    for (const Page page : {Page::macOS, Page::presets, Page::keys}) {
        welcome().show(page);
        // macTexts lists the shown texts that use Mac wording, which must be none on every page.
        EXPECT_EQ(macTexts(window()), QStringList()) << static_cast<int>(page);
    }
    EXPECT_EQ(shownTexts(window()).filter("Click the tray icon for a map of your Desktops").size(), 1);

    welcome().show(Page::presets);
    const QList<QLabel*> labels = window().currentPage()->findChildren<QLabel*>();
    // The presets page's symbol is found by its accessible name, then compared pixel for pixel
    // with a 22-pixel keyboard symbol drawn in the window text color.
    const auto symbol = std::ranges::find(labels, QString("Choose your shortcuts"), &QLabel::accessibleName);
    ASSERT_NE(symbol, labels.end());
    ASSERT_FALSE((*symbol)->pixmap().isNull());
    EXPECT_EQ((*symbol)->pixmap().toImage(),
              symbolPixmap("keyboard", QPalette().color(QPalette::WindowText), 22).toImage())
        << "a keyboard, not the Mac's Command sign";
}

// In GNOME's session the guide offers what Linux users come from, and tells of every preset whose keys GNOME
// Shell or the applications use; the keys page marks a shortcut of theirs, or one the hot keys were refused.
TEST_F(WelcomeTest, OnGnomeTheLinuxPresetsAreOfferedAndTheKeysOthersUseAreMarked) {
    words = DesktopWords::linuxDesktop;
    environment = DesktopEnvironment::gnome;
    settings = Settings::default_(DesktopWords::linuxDesktop);
    desktop.setTrusted(true);
    welcome().show(Page::presets);
    std::vector<std::string> rows;
    // Only the preset rows are checkable, and each is named after its preset, which gives the
    // order in which they are offered.
    for (const QPushButton* row : window().currentPage()->findChildren<QPushButton*>())
        if (row->isCheckable())
            rows.push_back(row->objectName().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Quillmere", "i3 (Alt)", "i3 (Super)", "Pop Shell", "KDE Plasma",
                                              "GNOME"}));
    // Reads the takenKeys label inside a preset row, giving an empty string when the row or the
    // label is missing.
    const auto taken = [this](const std::string& row) {
        const auto* button = window().currentPage()->findChild<QPushButton*>(QString::fromStdString(row));
        const auto* label = button ? button->findChild<QLabel*>("takenKeys") : nullptr;
        return label ? label->text().toStdString() : std::string();
    };
    EXPECT_EQ(taken("Quillmere"), "");
    EXPECT_EQ(taken("i3 (Super)"), "⚠︎ GNOME Shell opens the app at that place in the dash with Super+1. 21 more of "
                                   "its keys are in use here too.");
    EXPECT_EQ(taken("GNOME"), "⚠︎ GNOME Shell switches workspaces with Alt+Super+Left. 13 more of its keys are in "
                              "use here too.");

    // Choosing i3 (Super) and pressing Continue saves its keys once and opens the keys page with
    // them.
    window().currentPage()->findChild<QPushButton*>("i3 (Super)")->click();
    window().mainButton()->click();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front(), KeyPreset::i3Super().settingsKeys());
    std::vector<std::string> marks;
    // Each keyWarning mark carries its reason in the tooltip, and the marks come in page order.
    for (const QLabel* mark : window().currentPage()->findChildren<QLabel*>("keyWarning"))
        marks.push_back(mark->toolTip().toStdString());
    ASSERT_EQ(marks.size(), 3u) << "the arrows, the dash's digits and Shift+Super+Space; sending is free";
    EXPECT_THAT(marks[0], testing::HasSubstr("GNOME Shell tiles the window to that half of the screen with Super+Left."));
    EXPECT_THAT(marks[1], testing::StartsWith("GNOME Shell opens the app at that place in the dash with Super+1."));
    EXPECT_EQ(marks[2], "GNOME Shell switches the input source with Shift+Super+Space.");
}

TEST_F(WelcomeTest, EveryWayOfClosingRecordsTheGuideAsSeenAndStopsTheRefresh) {
    struct Case {
        const char* name;
        std::optional<Page> page;
        std::function<void(WelcomeView&)> close;
    };
    const Case cases[] = {
        {"close button", std::nullopt, [](WelcomeView& window) { window.close(); }},
        {"Skip", Page::presets, [](WelcomeView& window) { window.skipButton()->click(); }},
        {"Done", Page::keys, [](WelcomeView& window) { window.mainButton()->click(); }},
    };
    for (const Case& test : cases) {
        // The guide is shared across cases, so the seen flag is removed first to make each close
        // prove it sets the flag again.
        desktop.remove(Welcome::seenKey);
        welcome().show(test.page);
        // Showing a second time must not schedule a second refresh.
        welcome().show(test.page);
        EXPECT_EQ(queue.scheduledCount(), 1u) << test.name << ": shown twice, one refresh";
        test.close(window());
        EXPECT_FALSE(window().isVisible()) << test.name;
        EXPECT_TRUE(seen()) << test.name;
        EXPECT_FALSE(welcome().refreshing()) << test.name;
        // Closing removes the refresh from the queue, so nothing is left to run.
        EXPECT_EQ(queue.scheduledCount(), 0u) << test.name;
    }
}

// Windows that open after the guide, as other applications starting at a login do, cannot hide it until the
// user has answered it; a refresh is no answer.
TEST_F(WelcomeTest, EachShowKeepsTheGuideAboveUntilTheUserAnswersIt) {
    struct Case {
        const char* name;
        bool trusted;
        std::function<void(WelcomeView&)> answer;
    };
    const Case cases[] = {
        {"Continue", true, [](WelcomeView& window) { window.mainButton()->click(); }},
        {"Open Accessibility Settings", false, [](WelcomeView& window) { window.mainButton()->click(); }},
        {"a check's settings", true,
         [](WelcomeView& window) {
             for (SetupCheckRow* row : window.checkRows())
                 if (row->openButton()) {
                     row->openButton()->click();
                     return;
                 }
             ADD_FAILURE() << "no check offers its settings";
         }},
        {"Skip", true, [](WelcomeView& window) { window.skipButton()->click(); }},
        {"close button", true, [](WelcomeView& window) { window.close(); }},
    };
    // Keeping the guide above is visible to Qt only as the WindowStaysOnTopHint flag.
    const auto above = [this] { return window().windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    for (const Case& test : cases) {
        desktop.setTrusted(test.trusted);
        welcome().show();
        EXPECT_TRUE(welcome().keptAbove()) << test.name;
        EXPECT_TRUE(above()) << test.name;
        // A refresh alone must not drop the flag; only an answer from the user does.
        queue.advance(1s);
        EXPECT_TRUE(above()) << test.name << ": a refresh answers nothing";

        test.answer(window());
        EXPECT_FALSE(welcome().keptAbove()) << test.name;
        EXPECT_FALSE(above()) << test.name;
        // Closing between cases lets the next show() raise the guide again on the shared window.
        window().close();
    }
}

TEST_F(WelcomeTest, ThePresetChosenInTheWindowIsWhatTheKeysPageShows) {
    desktop.setTrusted(true);
    welcome().show(Page::presets);
    // Preset rows are named after their presets, so the row is found by the preset's name.
    auto* aerospace = window().currentPage()->findChild<QPushButton*>(QString::fromStdString(KeyPreset::aerospace().name));
    ASSERT_NE(aerospace, nullptr);
    aerospace->click();
    window().mainButton()->click();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front(), KeyPreset::aerospace().settingsKeys());
    EXPECT_EQ(welcome().model().page(), Page::keys);
    // The save callback wrote the aerospace keys into settings, so the keys page must show one
    // keycap for each welcome shortcut that has text under those keys.
    EXPECT_EQ(static_cast<std::ptrdiff_t>(widgetsOfType<Keycap>(*window().currentPage()).size()),
              std::ranges::count_if(welcomeShortcuts(), [&](const WelcomeShortcut& shortcut) {
                  return settings.shortcutText(shortcut.commands, DesktopWords::mac).has_value();
              }));
}

} // namespace
} // namespace quillmere
