#include "settings/DockPresence.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

TEST(DockPresence, RegularWhileAnyShownWindowIsOpenWhateverHowOftenItWasShown) {
    std::vector<ActivationPolicy> policies;
    DockPresence presence([&](ActivationPolicy policy) { policies.push_back(policy); });
    QWidget settings;
    QWidget profiles;
    for (QWidget* window : {&settings, &profiles, &settings, &profiles})
        presence.show(*window);
    EXPECT_EQ(presence.openWindows(), 2);
    settings.close();
    EXPECT_TRUE(presence.showsInDock());
    EXPECT_EQ(policies.back(), ActivationPolicy::regular);
    profiles.close();
    EXPECT_FALSE(presence.showsInDock());
    EXPECT_EQ(policies.back(), ActivationPolicy::accessory);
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
    DockPresence presence([](ActivationPolicy) {}, step("desktop"));
    presence.setBringForward(step("application"));
    QWidget guide;
    guide.setWindowTitle("Welcome to Quillmere");

    presence.show(guide);
    QCoreApplication::processEvents();

    EXPECT_EQ(steps,
              (std::vector<std::string>{"application Welcome to Quillmere", "desktop Welcome to Quillmere"}));
}

} // namespace
} // namespace quillmere
