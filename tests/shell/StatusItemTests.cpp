/*
 * Tests the tray status item: how a click is routed before and after start, what picture and
 * tooltip showStatus and showApplicationIcon leave on the icon, and which activation reasons reach
 * onClick. Clicks builds a StatusItemClick whose callbacks count permission checks and mini-map
 * toggles and answer whether the application has started, so each test compares counts after
 * clickStatusItem. The popped-up menu is read through PopUpReader's lines and shortcutOfLast while
 * the reader is alive.
 */
#include "platform/qt/ApplicationIcon.h"
#include "shell/StatusItem.h"
#include "shell/StatusItemClick.h"
#include "support/PopUpMenu.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Item = MenuBarSettings::Item;

struct Clicks {
    int checks = 0;
    int toggles = 0;
    bool started = false;

    StatusItemClick click() {
        // The three lambdas fill the check, started and toggle slots in that order, and the brace
        // group holds three no-op callbacks. They capture this, so the returned click must not
        // outlive its Clicks.
        return {[this] { ++checks; }, [this] { return started; }, [this] { ++toggles; }, {[] {}, [] {}, [] {}}};
    }
};

TEST(StatusItem, BeforeStartAClickPopsUpThePermissionMenuForThatClickOnly) {
    QSystemTrayIcon item;
    Clicks clicks;
    PopUpReader menu;
    clickStatusItem(item, clicks.click());
    EXPECT_THAT(menu.lines, testing::ElementsAre("(Quillmere needs Accessibility permission)",
                                                 "Set Up Accessibility…", "-", "Check for Updates…",
                                                 "Quit Quillmere"));
    // The last line, the quit entry, carries Ctrl+Q.
    EXPECT_EQ(menu.shortcutOfLast, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The menu serves this one click: it is neither left attached as the context menu nor still
    // open afterwards.
    EXPECT_EQ(item.contextMenu(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Before start the click still asks for the permission check once, but it never toggles.
    EXPECT_EQ(clicks.checks, 1);
    EXPECT_EQ(clicks.toggles, 0);
}

TEST(StatusItem, OnceStartedAClickChecksThePermissionAndTogglesTheMiniMap) {
    QSystemTrayIcon item;
    Clicks clicks{.started = true};
    PopUpReader menu;
    clickStatusItem(item, clicks.click());
    clickStatusItem(item, clicks.click());
    EXPECT_EQ(clicks.checks, 2);
    EXPECT_EQ(clicks.toggles, 2);
    // Once started, no menu pops up at all.
    EXPECT_TRUE(menu.lines.empty());
}

TEST(StatusItem, ShowsThePictureOrTheTitleAndReadsTheStatusOut) {
    StatusItem item;
    WindowManagerStatus status;
    status.space = 3;
    status.paused = true;
    MenuBarSettings settings;
    settings.items = {{Item::index, true}};

    // The two flags follow statusLabel's order: permission not lost, config error present; the
    // tooltip is that label.
    item.showStatus(status, settings, false, true, DesktopWords::mac);
    EXPECT_EQ(item.icon().toolTip(), "Quillmere, paused, Space 3, config.json has an error");
    const QSize withWarning = item.icon().icon().availableSizes().value(0);

    // Nothing shown, nothing marked: the number is drawn rather than an empty strip.
    status.paused = false;
    item.showStatus(status, MenuBarSettings{}, false, false, DesktopWords::mac);
    EXPECT_EQ(item.icon().toolTip(), "Quillmere, Space 3");
    const QSize titleOnly = item.icon().icon().availableSizes().value(0);
    EXPECT_GT(titleOnly.width(), 0);
    // The title-only picture is narrower than the first one, which carried the index item and the
    // config error.
    EXPECT_LT(titleOnly.width(), withWarning.width());
    EXPECT_EQ(item.symbol(), "");
}

TEST(StatusItem, ShowsQuillmeresIconBeforeTheStatusAndNoSymbol) {
    StatusItem item;
    item.setSymbol("exclamationmark.triangle", "Quillmere needs Accessibility permission");
    // The application icon clears the symbol set just before and makes the given name the whole
    // tooltip.
    item.showApplicationIcon("Quillmere");
    EXPECT_EQ(item.symbol(), "");
    EXPECT_EQ(item.icon().toolTip(), "Quillmere");
    EXPECT_EQ(item.icon().icon().pixmap(16, 16).toImage(), applicationIcon().pixmap(16, 16).toImage());
}

TEST(StatusItem, EveryLeftOrRightClickReachesTheApplication) {
    StatusItem item;
    int clicks = 0;
    item.onClick = [&] { ++clicks; };
    // Of the four reasons only Trigger and Context, the left and right clicks, reach onClick;
    // double and middle clicks do not.
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                        QSystemTrayIcon::MiddleClick})
        Q_EMIT item.icon().activated(reason);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(item.icon().contextMenu(), nullptr);
}

} // namespace
} // namespace quillmere
