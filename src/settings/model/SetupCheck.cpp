/*
 * Builds the setup checks shown in Settings. When a window manager reader is given, the list comes
 * from its facts alone; otherwise each check reads a system preference or the accessibility trust
 * and turns it into ok or warning through okWhen, and spacesCheck judges the Space count.
 * Preference values go through number, which tries the application's own domain, then the value
 * every application sees, and keeps only integers and booleans. stateText turns a check's state
 * and title into the sentence shown beside it by matching the title's prefixes, infix or trailing
 * on/off.
 */
#include "settings/model/SetupCheck.h"

#include <cstdint>
#include <optional>

namespace quillmere {
namespace {

// System Settings address shared by four checks: fixed Space order, both outcomes of spacesCheck,
// Stage Manager and edge-drag tiling.
constexpr std::string_view desktopPane = "x-apple.systempreferences:com.apple.Desktop-Settings.extension";

// The application's own value, else the one every application sees, as the system resolves them: a switch
// the user flips for all applications counts at once. Only a whole number counts, a boolean as 0 or 1;
// anything else is as good as absent.
std::optional<std::int64_t> number(Preferences& preferences, std::string_view applicationId,
                                   std::string_view key) {
    auto value = preferences.appValue(key, applicationId);
    if (!value)
        value = preferences.copyValue(key, PreferencesApplication::any, PreferencesUser::current,
                                      PreferencesHost::any);
    if (!value)
        return std::nullopt;
    // An integer reading is taken before a boolean one; a boolean true becomes 1, so a true
    // GloballyEnabled compares equal to 1 below.
    if (const auto whole = value->integer())
        return whole;
    if (const auto flag = value->boolean())
        return *flag ? 1 : 0;
    return std::nullopt;
}

// A check built from a condition is never a suggestion: a false condition is always a warning.
SetupCheck::State okWhen(bool condition) { return condition ? SetupCheck::State::ok : SetupCheck::State::warning; }

} // namespace

std::vector<SetupCheck> SetupCheck::all(int spaceCount, const Accessibility& accessibility,
                                        Preferences& preferences, WindowManagerReader* windowManager) {
    // With a reader, no system preference is read at all, and the result has three checks instead
    // of six.
    if (windowManager)
        return ofWindowManager(windowManager->read());
    // A gesture key counts as on only when its number is exactly 2; an absent or non-numeric value
    // is nullopt, which never equals 2.
    const auto trackpad = [&preferences](std::string_view key) {
        return number(preferences, "com.apple.AppleMultitouchTrackpad", key) == 2;
    };
    // Absent values are judged differently by check. For Space order and edge-drag tiling, a
    // missing value does not equal 0, so it warns. For Stage Manager, a missing value is not equal
    // to 1, so it passes.
    return {
        {std::string(accessibilityId), okWhen(accessibility.isTrusted()),
         "Needed to see, move and resize other apps' windows.", std::string(accessibilityPane)},
        {"Automatically rearrange Spaces: off", okWhen(number(preferences, "com.apple.dock", "mru-spaces") == 0),
         "Otherwise Space numbers shuffle and switching by number lands on the wrong Space.",
         std::string(desktopPane)},
        spacesCheck(spaceCount),
        {"Stage Manager: off", okWhen(number(preferences, "com.apple.WindowManager", "GloballyEnabled") != 1),
         "Stage Manager moves windows itself and fights tiling.", std::string(desktopPane)},
        {"Drag windows to edges to tile: off",
         okWhen(number(preferences, "com.apple.WindowManager", "EnableTilingByEdgeDrag") == 0),
         "macOS's edge-drag preview competes with Quillmere's drop zones. The green button's tiling, the "
         "Window menu and fn⌃ arrows work with Quillmere either way.",
         std::string(desktopPane)},
        {"Trackpad swipe between Spaces: on",
         okWhen(trackpad("TrackpadThreeFingerHorizSwipeGesture") || trackpad("TrackpadFourFingerHorizSwipeGesture")),
         "macOS 27 only accepts Quillmere's instant switching when this gesture is enabled.",
         "x-apple.systempreferences:com.apple.Trackpad-Settings.extension"},
    };
}

// Ok and suggestion map to fixed words; only a warning falls through to the title-based sentences
// below.
std::string SetupCheck::stateText() const {
    switch (state) {
    case State::ok:
        return "Done";
    case State::suggestion:
        return "Suggestion";
    case State::warning:
        break;
    }
    if (id == accessibilityId)
        return "Needs attention: Quillmere doesn't have the Accessibility permission yet.";
    if (id.starts_with(windowManagerPrefix))
        return "Needs attention: Quillmere needs a window manager that follows the EWMH hints.";
    if (id.starts_with(extensionPrefix))
        return "Needs attention: Quillmere's extension must run inside GNOME Shell to move its windows.";
    // The bridge infix may stand anywhere in the title, since the window manager's name comes
    // before it; the fixed prefixes above are tested first.
    if (id.find(bridgeInfix) != std::string::npos)
        return "Needs attention: Quillmere's script must run inside the window manager to move its windows.";
    // "Stage Manager: off" warns while Stage Manager is on.
    for (const auto& [wanted, actual] : {std::pair<std::string_view, std::string_view>{"off", "on"}, {"on", "off"}})
        if (const std::string suffix = ": " + std::string(wanted); id.ends_with(suffix))
            return "Needs attention: " + id.substr(0, id.size() - suffix.size()) + " is " + std::string(actual) +
                   " now. Turn it " + std::string(wanted) + " in System Settings.";
    // Reached only by a warning that matches none of the patterns and ends in neither ": off" nor
    // ": on". For instance, "Trackpad swipe between Spaces: on" instead strips ": on" and reads
    // "Needs attention: Trackpad swipe between Spaces is off now. Turn it on in System Settings."
    return "Needs attention.";
}

// Fewer than two, including zero or a negative count, gives a suggestion, so a single Space is
// advice and never a warning.
SetupCheck SetupCheck::spacesCheck(int count) {
    if (count < 2)
        return {"Add a few Spaces", State::suggestion,
                "You have one Space. Quillmere tiles within macOS Spaces but can't create them. Add some in "
                "Mission Control (⌃↑, then +) to switch and send windows between them; Settings will show the "
                "new ones.",
                std::string(desktopPane)};
    // With count 4 the title is "4 Spaces" and the detail names Spaces 1–4.
    return {std::to_string(count) + " Spaces", State::ok,
            "Settings show Spaces 1–" + std::to_string(count) +
                ". Add or remove Spaces in Mission Control whenever you like.",
            std::string(desktopPane)};
}

} // namespace quillmere
