/*
 * Parses launch arguments and passes them, with facts about the displays, to chooseDesktop, which
 * returns a desktop kind or a one-line reason there is none. In these cases --simulated or
 * --scenario picks the simulated desktop once some display is reached. Otherwise a reached Wayland
 * display decides by KWin or GNOME Shell and ignores the X server it carries, an unknown
 * compositor is refused, and X11 needs an EWMH window manager, falling back to the simulated
 * desktop without one. Unreached displays give errors that name the display.
 */
#include "shell/DesktopChoice.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The name becomes the generated test's name, and the arguments must parse without error.
struct ChoiceCase {
    std::string name;
    std::vector<std::string> arguments;
    DisplayFacts facts;
    // The desktop, or the one line that says why there is none.
    std::variant<DesktopKind, std::string> expected;
};

class DesktopChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(DesktopChoiceTest, PicksTheDesktopOrSaysWhyThereIsNone) {
    const auto options = LaunchOptions::parse(GetParam().arguments);
    ASSERT_TRUE(options.ok());
    const auto chosen = chooseDesktop(*options, GetParam().facts);
    // The result is folded into one variant so that a chosen desktop and an error can be compared
    // against the expected value in a single check.
    const auto got = chosen ? std::variant<DesktopKind, std::string>(chosen.value())
                            : std::variant<DesktopKind, std::string>(chosen.error());
    EXPECT_EQ(got, GetParam().expected);
}

// X11 displays that are reached, with and without an EWMH window manager.
const DisplayFacts managedX11{.x11Display = ":1", .x11Reached = true, .ewmhWindowManager = true};
const DisplayFacts bareX11{.x11Display = ":1", .x11Reached = true};
// Reached Wayland displays, one with KWin and one with GNOME Shell present.
const DisplayFacts plasma{.waylandDisplay = "wayland-0", .waylandReached = true, .kwin = true};
const DisplayFacts gnome{.waylandDisplay = "wayland-0", .waylandReached = true, .gnomeShell = true};
// Expected messages. The first quotes the Wayland display's name as given; the second lists the
// supported desktops and points to --simulated.
const std::string unreachableWayland = "quillmere: cannot open Wayland display \"wayland-nosuch\"";
const std::string otherCompositor =
    "quillmere: this Wayland compositor is not supported: Quillmere arranges windows "
    "on X11 with an EWMH window manager, on KDE Plasma and on GNOME (or try --simulated)";

// The cases with XWayland check that a reached Wayland display is decided by its compositor even
// when an EWMH window manager answers on X11 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopChoiceTest,
    testing::Values(
        ChoiceCase{"X11WithAWindowManager", {}, managedX11, DesktopKind::x11},
        ChoiceCase{"AskedForTheSimulatedOne", {"--simulated"}, managedX11, DesktopKind::simulated},
        ChoiceCase{
            "AScenarioAsksForTheSimulatedOne", {"--scenario", "s.json"}, managedX11, DesktopKind::simulated},
        // The dump tells the simulated desktop's state, but does not ask for it.
        ChoiceCase{"ADumpFileDoesNotDecide", {"--dump-desktop", "d.txt"}, managedX11, DesktopKind::x11},
        ChoiceCase{"X11WithoutAWindowManager", {}, bareX11, DesktopKind::simulated},
        ChoiceCase{"KdePlasmaOnWayland", {}, plasma, DesktopKind::kwin},
        // Its X server for older programs has KWin as its window manager, but sees only their windows.
        ChoiceCase{"KdePlasmaWithXWayland",
                   {},
                   DisplayFacts{.x11Display = ":0",
                                .x11Reached = true,
                                .ewmhWindowManager = true,
                                .waylandDisplay = "wayland-0",
                                .waylandReached = true,
                                .kwin = true},
                   DesktopKind::kwin},
        ChoiceCase{"KdePlasmaButAskedForTheSimulatedOne", {"--simulated"}, plasma, DesktopKind::simulated},
        ChoiceCase{"GnomeOnWayland", {}, gnome, DesktopKind::gnome},
        // Its X server for older programs has Mutter as its window manager, but sees only their windows.
        ChoiceCase{"GnomeWithXWayland",
                   {},
                   DisplayFacts{.x11Display = ":0",
                                .x11Reached = true,
                                .ewmhWindowManager = true,
                                .waylandDisplay = "wayland-0",
                                .waylandReached = true,
                                .gnomeShell = true},
                   DesktopKind::gnome},
        ChoiceCase{"GnomeButAskedForTheSimulatedOne", {"--simulated"}, gnome, DesktopKind::simulated},
        // GNOME Shell on X11 is an EWMH window manager like any other.
        ChoiceCase{"GnomeOnX11",
                   {},
                   DisplayFacts{
                       .x11Display = ":0", .x11Reached = true, .ewmhWindowManager = true, .gnomeShell = true},
                   DesktopKind::x11},
        ChoiceCase{"AnotherWaylandCompositor",
                   {},
                   DisplayFacts{.waylandDisplay = "wayland-0", .waylandReached = true},
                   otherCompositor},
        ChoiceCase{"AnotherWaylandCompositorWithXWayland",
                   {},
                   DisplayFacts{.x11Display = ":0",
                                .x11Reached = true,
                                .ewmhWindowManager = true,
                                .waylandDisplay = "wayland-0",
                                .waylandReached = true},
                   otherCompositor},
        ChoiceCase{"AnotherWaylandCompositorButAskedForTheSimulatedOne",
                   {"--simulated"},
                   DisplayFacts{.waylandDisplay = "wayland-0", .waylandReached = true},
                   DesktopKind::simulated},
        // A compositor that does not answer shows nothing, whoever holds a desktop's name on the session bus.
        ChoiceCase{"UnreachableWaylandWithKdePlasmaOnTheBus",
                   {},
                   DisplayFacts{.waylandDisplay = "wayland-nosuch", .kwin = true},
                   unreachableWayland},
        ChoiceCase{"UnreachableWaylandWithGnomeOnTheBus",
                   {},
                   DisplayFacts{.waylandDisplay = "wayland-nosuch", .gnomeShell = true},
                   unreachableWayland},
        ChoiceCase{"UnreachableWaylandButAskedForTheSimulatedOne",
                   {"--simulated"},
                   DisplayFacts{.waylandDisplay = "wayland-nosuch"},
                   unreachableWayland},
        // The simulated desktop's window can be shown on the X server.
        ChoiceCase{"UnreachableWaylandWithX11AskedForTheSimulatedOne",
                   {"--simulated"},
                   DisplayFacts{.x11Display = ":0", .x11Reached = true, .waylandDisplay = "wayland-nosuch"},
                   DesktopKind::simulated},
        ChoiceCase{"UnreachableX11",
                   {},
                   DisplayFacts{.x11Display = ":9"},
                   std::string("quillmere: cannot open display \":9\"")},
        ChoiceCase{"NoDisplay",
                   {"--simulated"},
                   DisplayFacts{},
                   std::string("quillmere: no display to show Quillmere on (DISPLAY is not set)")}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quillmere
