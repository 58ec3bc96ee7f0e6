/*
 * Tests the Rules pane, which holds float rules by app name, float rules by window title, and
 * rules that send apps to desktops. Each fixture builds the pane over an InstalledApps view made
 * from a stub list of installed apps, the simulated desktop and a temporary folder of desktop
 * entries. It then shows the pane and lets Qt settle so that rows exist before any check. Tests
 * type or click as a user would, then read back the stored config, the undo action name and the
 * labels of visible rows. The Linux fixture also writes desktop entry files, so app names resolve
 * as GNOME and Xfce install them.
 */
#include "settings/RulesPane.h"
#include "support/SettingsModelFixture.h"
#include "support/TemporaryDirectory.h"
#include "widgets/WidgetsOfType.h"

#include <QApplication>
#include <QTest>
#include <gmock/gmock.h>

namespace quillmere {
namespace {

using testing::ElementsAre;

// Reports Safari and Finder as installed, so rules naming them are not marked unknown.
struct ListedApps final : InstalledApplications {
    std::vector<InstalledApplication> apps{{"com.apple.Safari", "Safari"}, {"com.apple.finder", "Finder"}};
    std::vector<InstalledApplication> installedApplications() override { return apps; }
};

// The Rules pane on the simulated laptop, with Safari and Finder installed and Calculator floating.
class RulesPaneTest : public SettingsModelTest {
  protected:
    RulesPaneTest() {
        // The pane starts with one float rule by name and no title rules, which fixes what the row
        // lists show in every test.
        edit([](Settings& settings) {
            settings.floatApps = {"Calculator"};
            settings.floatTitles = {};
        });
        later();
        // The pane is sized and shown before settling so its rows are real visible widgets, which
        // names() relies on when it skips hidden rows.
        pane.resize(640, 600);
        pane.show();
        settleWidgets();
    }

    // What the pane does once the handler of the user's action has returned: rows made, then shown.
    static void settleWidgets() {
        // Two passes are needed because rows are made in one and shown in the next; posted
        // deletions are then run so that removed rows are freed and widgetsOfType no longer finds
        // them.
        QApplication::processEvents();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void type(AppField& field, const QString& text) {
        // Clearing first makes each call replace the text, and keyClicks sends real key events so
        // that the pane's text handlers run.
        field.field().clear();
        QTest::keyClicks(&field.field(), text);
    }

    // Takes the text of the last QLabel in each AppLabel whose row, its parent, is visible, so
    // hidden rows such as those for missing desktops are left out.
    static std::vector<std::string> names(QWidget& rows) {
        std::vector<std::string> shown;
        for (AppLabel* label : widgetsOfType<AppLabel>(rows))
            if (!label->parentWidget()->isHidden())
                shown.push_back(label->findChildren<QLabel*>().back()->text().toStdString());
        return shown;
    }

    ListedApps installed;
    TemporaryDirectory noFolders;
    // The folder list holds only the empty temporary folder, so no desktop entry adds an app name
    // here.
    InstalledApps apps{installed, managed.desktop, {{noFolders.path()}, "C"}};
    // icons captures apps, and pane takes model, apps and icons, so these members must be
    // declared, and so built, before pane.
    AppIcons icons{[this](std::string_view name) { return apps.iconName(name); }};
    RulesPane pane{*model, apps, icons};
};

TEST_F(RulesPaneTest, aNameTypedWithBlanksIsStoredTrimmedAndTheListSorted) {
    // The blanks around the name are deliberate: the stored rule must come out trimmed and sorted
    // after Calculator.
    type(pane.newFloat(), " Safari ");
    EXPECT_TRUE(pane.addFloat().isEnabled());
    EXPECT_TRUE(pane.floatNote().isHidden());
    QTest::mouseClick(&pane.addFloat(), Qt::LeftButton);
    settleWidgets();

    EXPECT_EQ(storedConfig()["floatApps"], nlohmann::json({"Calculator", "Safari"}));
    EXPECT_EQ(model->undo().undoActionName(), "Add Float Rule");
    EXPECT_TRUE(pane.newFloat().field().text().isEmpty());
    EXPECT_THAT(names(pane.floatRows()), ElementsAre("Calculator", "Safari"));
}

// Safari is in the stub's installed list, so only Calculator should carry a visible mark.
TEST_F(RulesPaneTest, onlyARuleForAnAppNeitherRunningNorInstalledIsMarkedAndTheMarkSaysSo) {
    edit([](Settings& settings) { settings.floatApps = {"Calculator", "Safari"}; });
    settleWidgets();
    std::vector<std::string> marked;
    for (UnknownAppMark* mark : widgetsOfType<UnknownAppMark>(pane.floatRows()))
        if (!mark->isHidden() && !mark->parentWidget()->isHidden())
            marked.push_back(mark->toolTip().toStdString());
    EXPECT_THAT(marked, ElementsAre("No running or installed app is called “Calculator”. The rule applies once one "
                                    "is; rules match the name in the app's menu bar."));
}

TEST_F(RulesPaneTest, aDuplicateBlocksAndAnUnknownNameOnlyWarns) {
    // An exact duplicate disables Add and shows the error symbol; the same name in another case
    // passes with only the warning triangle; blanks alone disable Add and hide the note.
    type(pane.newFloat(), "Calculator");
    EXPECT_FALSE(pane.addFloat().isEnabled());
    EXPECT_EQ(pane.floatNote().text(), "“Calculator” is already in this list.");
    EXPECT_STREQ(pane.floatNote().symbol(), "xmark.circle");

    type(pane.newFloat(), "calculator");
    EXPECT_TRUE(pane.addFloat().isEnabled());
    EXPECT_STREQ(pane.floatNote().symbol(), "exclamationmark.triangle");

    type(pane.newFloat(), "   ");
    EXPECT_FALSE(pane.addFloat().isEnabled());
    EXPECT_TRUE(pane.floatNote().isHidden());
}

TEST_F(RulesPaneTest, theTitlePreviewCountsTheWindowsOnTheDesktop) {
    // Of the three Finder windows, the pattern Info|Copy matches "Copy 3 items" and "Info:
    // Documents" but not "Documents", giving the count of 2; settle and refresh let the model see
    // the windows first.
    const auto finder = managed.launch("Finder");
    managed.desktop.openWindow(finder, {.title = "Copy 3 items"});
    managed.desktop.openWindow(finder, {.title = "Info: Documents"});
    managed.desktop.openWindow(finder, {.title = "Documents"});
    managed.settle();
    model->refresh();

    type(pane.newTitleApp(), "Finder");
    QTest::keyClicks(&pane.newTitle(), "Info|Copy");
    EXPECT_EQ(pane.titleNote().text(), "This rule matches 2 open windows.");
    EXPECT_TRUE(pane.addTitle().isEnabled());

    // The unclosed group makes the pattern invalid, so Add is disabled and the note shows the
    // error symbol.
    pane.newTitle().setText("Info|(");
    EXPECT_FALSE(pane.addTitle().isEnabled());
    EXPECT_STREQ(pane.titleNote().symbol(), "xmark.circle");
}

TEST_F(RulesPaneTest, desktopRulesBeyondTheDesktopsStayHiddenAndTheChoiceStaysWithinThem) {
    // With three desktops only Mail at 2 is in range; the rules for Notes at 5 and Music at 7 stay
    // stored but their rows are hidden, and the footer counts them as 2.
    edit([](Settings& settings) { settings.appSpaces = {{"Mail", 2}, {"Notes", 5}, {"Music", 7}}; });
    settleWidgets();
    EXPECT_THAT(names(pane.spaceRows()), ElementsAre("Mail"));
    EXPECT_THAT(pane.spaceFooter().text().toStdString(),
                testing::EndsWith("\n2 rules for Spaces beyond 3 are kept but hidden until you create those Spaces."));
    type(pane.newApp(), "Notes");
    // Notes already has a rule, even though its row is hidden, and Add stays disabled for it.
    EXPECT_FALSE(pane.addSpace().isEnabled());

    // Setting the index does not emit activated, so the signal is emitted by hand as a user's pick
    // would; index 2 is Desktop 3, stored as 3 below.
    pane.newSpace().setCurrentIndex(2);
    pane.newSpace().activated(2);
    type(pane.newApp(), "Safari");
    QTest::mouseClick(&pane.addSpace(), Qt::LeftButton);
    settleWidgets();
    EXPECT_EQ(storedConfig()["appSpaces"]["Safari"], 3);
    EXPECT_EQ(pane.newSpace().currentText(), "Desktop 3");

    // Removing the main display's last desktop leaves two, so the picker's choice must move back
    // to Desktop 2.
    managed.desktop.removeDesktop(managed.desktop.spaceOrder(managed.desktop.mainDisplay()).back());
    managed.settle();
    model->refresh();
    settleWidgets();
    EXPECT_EQ(pane.newSpace().currentText(), "Desktop 2");
}

// The Rules pane in GNOME's session, the Linux defaults in the configuration, and the applications named as
// their installed desktop entries name them.
class LinuxRulesPaneTest : public SettingsModelTest {
  protected:
    // GNOME is passed as the desktop environment so that the Linux defaults are the ones stored.
    LinuxRulesPaneTest() : SettingsModelTest(true, DesktopEnvironment::gnome) {
        // File names and names as GNOME and Xfce install them; a NoDisplay entry is known too.
        const std::pair<const char*, const char*> entries[] = {
            {"org.gnome.Calculator.desktop", "Calculator"},   {"org.gnome.Settings.desktop", "Settings"},
            {"org.gnome.SystemMonitor.desktop", "System Monitor"}, {"xfce-wm-settings.desktop", "Window Manager"},
            {"xfce-wmtweaks-settings.desktop", "Window Manager Tweaks"},
            {"xfce-workspaces-settings.desktop", "Workspaces"}, {"firefox-esr.desktop", "Firefox ESR"}};
        // Each entry is a minimal application desktop file whose Name is the name the pane should
        // find.
        for (const auto& [file, name] : entries)
            files::write(entriesFolder.path() / file,
                         std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=true\n");
        files::write(entriesFolder.path() / "org.gnome.Shell.Extensions.desktop",
                     "[Desktop Entry]\nType=Application\nName=Extensions\nNoDisplay=true\nExec=true\n");
        // The pane is built only after the entry files exist, so its first rows already see them.
        pane = std::make_unique<RulesPane>(*model, apps, icons);
        pane->resize(640, 600);
        pane->show();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The names of the rules whose application nobody knows, as the marks name them.
    std::vector<std::string> unknown(QWidget& rows) {
        std::vector<std::string> marked;
        for (UnknownAppMark* mark : widgetsOfType<UnknownAppMark>(rows))
            if (!mark->isHidden() && !mark->parentWidget()->isHidden()) {
                const std::string tooltip = mark->toolTip().toStdString();
                // Takes the text between the curly quotes, so a tooltip saying “Calculator” yields
                // Calculator; the opening quote is several bytes in UTF-8, hence its string length
                // is skipped rather than 1.
                const auto open = tooltip.find("“") + std::string_view("“").size();
                marked.push_back(tooltip.substr(open, tooltip.find("”") - open));
            }
        return marked;
    }

    struct NoneListed final : InstalledApplications {
        std::vector<InstalledApplication> installedApplications() override { return {}; }
    } installed;
    TemporaryDirectory entriesFolder;
    // The stub lists no apps, so the names the pane knows come from these entry files and the
    // simulated desktop.
    InstalledApps apps{installed, managed.desktop, {{entriesFolder.path()}, "C"}};
    AppIcons icons{[this](std::string_view name) { return apps.iconName(name); }};
    std::unique_ptr<RulesPane> pane;
};

// The built-in rules name the apps as the desktops do: every installed one is found, only the other
// desktops' show "?", and no Mac app is left.
TEST_F(LinuxRulesPaneTest, theDefaultRulesFindTheInstalledUtilitiesByTheirDesktopEntries) {
    // System Settings is among the stored defaults, yet no entry names it, so it appears among the
    // unknown below.
    EXPECT_THAT(storedConfig()["floatApps"], testing::Contains("System Settings"));
    EXPECT_THAT(unknown(pane->floatRows()),
                ElementsAre("Appearance", "Application Finder", "Characters", "Info Center", "KCalc", "KCharSelect",
                            "Screenshot", "Settings Manager", "Spectacle", "System Settings", "Task Manager",
                            "Tweaks"));
    // firefox-esr.desktop names its app "Firefox ESR", so a title rule for "Firefox" finds no app.
    EXPECT_THAT(unknown(pane->titleRows()), ElementsAre("Firefox"));
}

} // namespace
} // namespace quillmere
