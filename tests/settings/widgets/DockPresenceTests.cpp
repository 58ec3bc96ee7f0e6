/*
 * Tests DockPresence, which counts the windows it has shown and tells its policy callback regular
 * while any is open and accessory once the last one closes. Showing a window runs the
 * application's bring-forward step and then, after queued events are processed, the desktop's.
 * keepAbove either sets Qt's stay-on-top hint on the live window or hands the request to a desktop
 * callback given at construction.
 */
#include "settings/DockPresence.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

TEST(DockPresence, RegularWhileAnyShownWindowIsOpenWhateverHowOftenItWasShown) {
    std::vector<ActivationPolicy> policies;
    // The policy callback records every switch, so the test can count how often accessory was
    // sent.
    DockPresence presence([&](ActivationPolicy policy) { policies.push_back(policy); });
    QWidget settings;
    QWidget profiles;
    // Each window is shown twice, yet it is counted once: four shows give two open windows.
    for (QWidget* window : {&settings, &profiles, &settings, &profiles})
        presence.show(*window);
    EXPECT_EQ(presence.openWindows(), 2);
    settings.close();
    EXPECT_TRUE(presence.showsInDock());
    EXPECT_EQ(policies.back(), ActivationPolicy::regular);
    profiles.close();
    EXPECT_FALSE(presence.showsInDock());
    EXPECT_EQ(policies.back(), ActivationPolicy::accessory);
    // Accessory was sent only once, when the last window closed, and not when the first one did.
    EXPECT_EQ(std::count(policies.begin(), policies.end(), ActivationPolicy::accessory), 1);
}

// A compositor that lets no client raise its own windows brings them forward itself, once Qt has shown them.
TEST(DockPresence, TheDesktopBringsAShownWindowForwardAfterTheApplicationDid) {
    std::vector<std::string> steps;
    const auto step = [&](const std::string& who) {
        return [&steps, who](QWidget& window) {
            steps.push_back(who + " " + window.windowTitle().toStdString());
        };
    };
    // The second constructor argument is the desktop's step; setBringForward supplies the
    // application's.
    DockPresence presence([](ActivationPolicy) {}, step("desktop"));
    presence.setBringForward(step("application"));
    QWidget guide;
    guide.setWindowTitle("Welcome to Quillmere");

    presence.show(guide);
    // The desktop's step waits for the event loop, so it runs only here, after the application's.
    QCoreApplication::processEvents();

    EXPECT_EQ(steps,
              (std::vector<std::string>{"application Welcome to Quillmere", "desktop Welcome to Quillmere"}));
}

// Qt's stay-on-top hint, told to the shown window in place; a compositor that takes no such hint from a
// client keeps the window above itself, and the hint is left alone.
TEST(DockPresence, KeepsAWindowAboveThroughQtsHintOrTheDesktop) {
    QWidget guide;
    guide.setWindowTitle("Welcome to Quillmere");
    DockPresence byQt([](ActivationPolicy) {});
    byQt.show(guide);
    byQt.keepAbove(guide, true);
    EXPECT_TRUE(guide.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The hint reaches the native window handle too, not only the widget's flags.
    EXPECT_TRUE(guide.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(guide.isVisible()) << "changing the hint does not hide the window";
    byQt.keepAbove(guide, false);
    EXPECT_FALSE(guide.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    std::vector<std::string> asked;
    const auto keepAbove = [&](QWidget& window, bool above) {
        asked.push_back(window.windowTitle().toStdString() + (above ? " above" : " among"));
    };
    // The empty braces leave the desktop's bring-forward step unset, and the third argument takes
    // over every keepAbove request.
    DockPresence byDesktop([](ActivationPolicy) {}, {}, keepAbove);
    byDesktop.keepAbove(guide, true);
    byDesktop.keepAbove(guide, false);
    EXPECT_EQ(asked, (std::vector<std::string>{"Welcome to Quillmere above", "Welcome to Quillmere among"}));
    EXPECT_FALSE(guide.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace
} // namespace quillmere
