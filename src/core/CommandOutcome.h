#pragma once

#include "core/DesktopWords.h"
#include "core/Direction.h"
#include "core/WindowId.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quillmere {

// Why a command did nothing. Each case holds what its sentence names; the sentences, in plain words for
// the command line, the log and on-screen notices, are all made by text().
struct Refusal {
    // Tiling is paused by hand; only the pause command itself runs.
    struct Paused {
        friend bool operator==(const Paused&, const Paused&) = default;
    };
    // No place with that number in the display's order of Spaces.
    struct NoSuchSpace {
        std::int64_t number = 0;
        std::size_t spaces = 0;
        friend bool operator==(const NoSuchSpace&, const NoSuchSpace&) = default;
    };
    // A step to the next or previous Desktop on a display that has only one.
    struct NoOtherSpace {
        friend bool operator==(const NoOtherSpace&, const NoOtherSpace&) = default;
    };
    // Back to the Space shown before, when none was, or it is gone.
    struct NoEarlierSpace {
        friend bool operator==(const NoEarlierSpace&, const NoEarlierSpace&) = default;
    };
    struct NoFullScreenSpace {
        friend bool operator==(const NoFullScreenSpace&, const NoFullScreenSpace&) = default;
    };
    // A switch that ended without the display showing the Space, by its place in the display's order.
    struct SpaceNotShown {
        std::int64_t number = 0;
        friend bool operator==(const SpaceNotShown&, const SpaceNotShown&) = default;
    };
    // A full-screen application's Space, which takes no other window.
    struct FullScreenSpace {
        std::int64_t number = 0;
        friend bool operator==(const FullScreenSpace&, const FullScreenSpace&) = default;
    };
    struct NoActiveDisplay {
        friend bool operator==(const NoActiveDisplay&, const NoActiveDisplay&) = default;
    };
    struct NoOtherDisplay {
        // How many displays there are, as the log line tells them.
        std::size_t displays = 0;
        friend bool operator==(const NoOtherDisplay&, const NoOtherDisplay&) = default;
    };
    // The other display shows a full-screen application, which takes no other window.
    struct DisplayInFullScreen {
        std::string display;
        friend bool operator==(const DisplayInFullScreen&, const DisplayInFullScreen&) = default;
    };
    struct NoSuchProfile {
        std::string name;
        friend bool operator==(const NoSuchProfile&, const NoSuchProfile&) = default;
    };
    // The file the profile of that name would be kept in is there, but does not read or decode.
    struct ProfileUnreadable {
        std::string name;
        std::string problem;
        friend bool operator==(const ProfileUnreadable&, const ProfileUnreadable&) = default;
    };
    // Captured in the other Spaces mode, and the user declined to load it.
    struct LoadCancelled {
        std::string name;
        friend bool operator==(const LoadCancelled&, const LoadCancelled&) = default;
    };
    struct ProfileNotSaved {
        std::string name;
        std::string problem;
        friend bool operator==(const ProfileNotSaved&, const ProfileNotSaved&) = default;
    };
    // No window has focus.
    struct NoFocusedWindow {
        friend bool operator==(const NoFocusedWindow&, const NoFocusedWindow&) = default;
    };
    struct FocusedWindowOnNoSpace {
        friend bool operator==(const FocusedWindowOnNoSpace&, const FocusedWindowOnNoSpace&) = default;
    };
    // The focused window floats, or its Space's layout does: it has no tile and no neighbours.
    struct NotTiled {
        friend bool operator==(const NotTiled&, const NotTiled&) = default;
    };
    // The focused window is one tiling leaves alone, such as a dialog.
    struct FocusedWindowUntracked {
        friend bool operator==(const FocusedWindowUntracked&, const FocusedWindowUntracked&) = default;
    };
    struct NoWindowThere {
        Direction direction = Direction::west;
        friend bool operator==(const NoWindowThere&, const NoWindowThere&) = default;
    };
    // The focused window's tile fills its Space: there is no border to move, split to turn or size to change.
    struct OnlyTile {
        friend bool operator==(const OnlyTile&, const OnlyTile&) = default;
    };
    // No split holding the focused window's tile divides along the axis, as above a column that fills the
    // height for a vertical move.
    struct NoBorderThere {
        Axis axis = Axis::horizontal;
        friend bool operator==(const NoBorderThere&, const NoBorderThere&) = default;
    };
    struct NotStacked {
        friend bool operator==(const NotStacked&, const NotStacked&) = default;
    };
    struct NothingPoppedOut {
        friend bool operator==(const NothingPoppedOut&, const NothingPoppedOut&) = default;
    };
    struct NothingToRestore {
        friend bool operator==(const NothingToRestore&, const NothingToRestore&) = default;
    };
    struct NoCloseButton {
        friend bool operator==(const NoCloseButton&, const NoCloseButton&) = default;
    };
    struct FullScreenRefused {
        std::string app;
        friend bool operator==(const FullScreenRefused&, const FullScreenRefused&) = default;
    };
    struct NoPairPartner {
        WindowId window = 0;
        friend bool operator==(const NoPairPartner&, const NoPairPartner&) = default;
    };
    // The application has no way to go full screen beside another window.
    struct NoFullScreenTile {
        std::string app;
        friend bool operator==(const NoFullScreenTile&, const NoFullScreenTile&) = default;
    };
    // What the desktop does not offer at all: Spaces of their own for full-screen windows, and with them
    // two windows side by side in full screen; shading the windows without focus, without a compositing
    // manager.
    struct NoFullScreenSpacesHere {
        friend bool operator==(const NoFullScreenSpacesHere&, const NoFullScreenSpacesHere&) = default;
    };
    struct NoFullScreenPairHere {
        friend bool operator==(const NoFullScreenPairHere&, const NoFullScreenPairHere&) = default;
    };
    struct NoCompositor {
        friend bool operator==(const NoCompositor&, const NoCompositor&) = default;
    };
    // The configuration file on disk does not load, and a switched setting would be saved over it.
    struct ConfigurationBroken {
        friend bool operator==(const ConfigurationBroken&, const ConfigurationBroken&) = default;
    };
    // The compositor that arranges the windows from within (KWin, GNOME Shell) takes no requests through its
    // bridge, or did not tell in time what it did before the command: nothing would reach the screen, or the
    // command could act on a window other than the one meant.
    struct BridgeSilent {
        std::string compositor;
        // Why, in a phrase: "Quillmere's extension is not turned on in GNOME Shell".
        std::string problem;
        friend bool operator==(const BridgeSilent&, const BridgeSilent&) = default;
    };
    struct NoPermission {
        friend bool operator==(const NoPermission&, const NoPermission&) = default;
    };

    using Why =
        std::variant<Paused, NoSuchSpace, NoOtherSpace, NoEarlierSpace, NoFullScreenSpace, SpaceNotShown,
                     FullScreenSpace, NoActiveDisplay, NoOtherDisplay, DisplayInFullScreen, NoSuchProfile,
                     ProfileUnreadable, LoadCancelled, ProfileNotSaved, NoFocusedWindow,
                     FocusedWindowOnNoSpace, NotTiled, FocusedWindowUntracked, NoWindowThere, OnlyTile,
                     NoBorderThere, NotStacked, NothingPoppedOut, NothingToRestore, NoCloseButton,
                     FullScreenRefused, NoPairPartner, NoFullScreenTile, NoFullScreenSpacesHere,
                     NoFullScreenPairHere, NoCompositor, ConfigurationBroken, BridgeSilent, NoPermission>;

    template <class Case>
        requires std::constructible_from<Why, Case>
    Refusal(Case why) : why(std::move(why)) {}

    // One sentence without a capital or a full stop, to follow "quillmere: " or the command's text, in the
    // words of the desktop it is read on: "there is no Space 9 (this display has 4)" on the Mac, "there is
    // no Desktop 9 (this display has 4)" on Linux.
    std::string text(DesktopWords words = DesktopWords::mac) const;

    Why why;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// What became of a command: carried out, or nothing done and why. Carried out means the window manager did
// what the command asks or started it (a Space switch ends later, and a caller that waits for its end hears
// whether the Space was shown); a command whose result was already in place, such as a switch to the Space
// shown, counts as carried out.
class CommandOutcome {
  public:
    // Carried out.
    CommandOutcome() = default;
    CommandOutcome(Refusal refusal) : refusal_(std::move(refusal)) {}
    template <class Case>
        requires std::constructible_from<Refusal::Why, Case>
    CommandOutcome(Case why) : refusal_(Refusal(std::move(why))) {}

    bool done() const { return !refusal_; }
    // None when carried out.
    const std::optional<Refusal>& refusal() const { return refusal_; }

    friend bool operator==(const CommandOutcome&, const CommandOutcome&) = default;

  private:
    std::optional<Refusal> refusal_;
};

} // namespace quillmere
