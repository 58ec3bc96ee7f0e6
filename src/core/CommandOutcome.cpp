#include "core/CommandOutcome.h"

#include "core/CommandWords.h"
#include "core/Overloaded.h"

namespace quillmere {
namespace {

// A dialog the user focused is no more tiled than a window they floated.
constexpr std::string_view notTiled = "the focused window is not tiled";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

std::string Refusal::text(DesktopWords words) const {
    using namespace std::string_literals;
    const std::string space(DesktopText{"Space", "Desktop"}.in(words));
    return std::visit(
        Overloaded{
            [](const Paused&) { return "tiling is paused; \"quillmere pause\" resumes it"s; },
            [&space](const NoSuchSpace& r) {
                return "there is no " + space + " " + std::to_string(r.number) + " (this display has " +
                       std::to_string(r.spaces) + ")";
            },
            [&space](const NoOtherSpace&) { return "this display has no other " + space; },
            [&space](const NoEarlierSpace&) {
                return "no other " + space + " was shown on this display before this one";
            },
            [](const NoFullScreenSpace&) { return "no app is in full screen on this display"s; },
            [&space](const SpaceNotShown& r) {
                return space + " " + std::to_string(r.number) +
                       " was not shown: the switch to it did not arrive";
            },
            [&space](const FullScreenSpace& r) {
                return space + " " + std::to_string(r.number) + " holds an app in full screen and takes no other window";
            },
            [](const NoActiveDisplay&) { return "no display is active"s; },
            [](const NoOtherDisplay&) { return "there is no other display"s; },
            [](const DisplayInFullScreen& r) {
                return "the display " + r.display + " shows an app in full screen and takes no other window";
            },
            [](const NoSuchProfile& r) { return "there is no profile " + quoted(r.name); },
            [](const ProfileUnreadable& r) {
                return "the profile " + quoted(r.name) + " could not be read: " + r.problem;
            },
            [&space](const LoadCancelled& r) {
                return "the profile " + quoted(r.name) + " was captured in the other " + space +
                       "s mode, and loading it was cancelled";
            },
            [](const ProfileNotSaved& r) { return "the profile " + quoted(r.name) + " was not saved: " + r.problem; },
            [](const NoFocusedWindow&) { return "no window has focus"s; },
            [&space](const FocusedWindowOnNoSpace&) { return "the focused window is on no " + space; },
            [](const NotTiled&) { return std::string(notTiled); },
            [](const FocusedWindowUntracked&) { return std::string(notTiled); },
            [](const NoWindowThere& r) {
                return "there is no window " + std::string(commandWords::write(commandWords::directions, r.direction)) +
                       " of the focused one";
            },
            [&space](const OnlyTile&) {
                return "the focused window's tile is the only one on this " + space;
            },
            [](const NoBorderThere& r) {
                return r.axis == Axis::horizontal
                           ? "the focused window's tile has no border to its left or right"s
                           : "the focused window's tile has no border above or below it"s;
            },
            [](const NotStacked&) { return "the focused window shares its tile with no other window"s; },
            [](const NothingPoppedOut&) { return "no window is popped out"s; },
            [](const NothingToRestore&) {
                return "there is nothing to restore: no window was resized or placed since the last change"s;
            },
            [](const NoCloseButton&) { return "the focused window has no close button"s; },
            [](const FullScreenRefused& r) { return r.app + " refused full screen"; },
            [](const NoPairPartner&) { return "the focused window has no neighbour to share the screen with"s; },
            [](const NoFullScreenTile& r) { return r.app + " can't go full screen beside another window"; },
            [&space](const NoFullScreenSpacesHere&) {
                return "this desktop gives full-screen windows no " + space + "s of their own";
            },
            [](const NoFullScreenPairHere&) {
                return "this desktop cannot show two windows side by side in full screen"s;
            },
            [](const NoCompositor&) { return "dimming needs a compositing manager, and none runs on this display"s; },
            [](const ConfigurationBroken&) { return "config.json has an error, not saving"s; },
            [](const BridgeSilent& r) {
                return r.compositor + "'s bridge does not answer (" + r.problem + ")";
            },
            [](const NoPermission&) {
                return "Quillmere lost its accessibility permission; tiling is paused until it is back"s;
            },
        },
        why);
}

} // namespace quillmere
