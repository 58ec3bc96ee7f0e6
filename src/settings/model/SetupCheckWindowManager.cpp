/*
 * Builds the three checks for a desktop where another window manager arranges the windows: one
 * about the window manager or the code that moves windows inside it, one about the desktop count,
 * one about compositing. windowManagerCheck picks one of three shapes from the facts: a GNOME
 * Shell extension walked step by step, a bridge judged by whether it loaded and answers, or a
 * plain EWMH window manager judged by the hints it lacks. None of these checks has a settings
 * address, so every pane is empty.
 */
#include "settings/model/SetupCheck.h"

namespace quillmere {
namespace {

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    // Trace with {"A","B","C"}: index 1 is not the last, so it adds ", "; index 2 is the last, so
    // it adds " and ", giving "A, B and C". An empty list gives an empty string, and a single name
    // stands alone.
    std::string text;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0)
            text += index + 1 == names.size() ? " and " : ", ";
        text += names[index];
    }
    return text;
}

// The bridge is what moves the windows where the window manager lets only code inside it do so.
SetupCheck bridgeCheck(const std::string& windowManager, const BridgeFacts& bridge) {
    // Each bridge title is the name, the infix, then a status word, e.g. "KWin bridge: running".
    // stateText recognises it by that infix.
    const std::string title = windowManager + std::string(SetupCheck::bridgeInfix);
    // Answering is tested first, so the loaded flag matters only for a silent bridge, which it
    // splits into not loaded versus loaded but not answering.
    if (bridge.answering)
        return {title + "running", SetupCheck::State::ok,
                "Quillmere's script runs inside " + windowManager + " (" + bridge.version +
                    ") and moves, resizes, closes and focuses the windows for it.",
                ""};
    if (!bridge.loaded)
        return {title + "not loaded", SetupCheck::State::warning,
                "Quillmere loads its script into " + windowManager +
                    " when it starts, and it is not there: " + bridge.problem +
                    ". Quit Quillmere and start it again.",
                ""};
    // Loaded but silent. bridge.problem supplies the reason here as in the not-loaded warning.
    return {title + "not answering", SetupCheck::State::warning,
            "Quillmere's script is loaded into " + windowManager + " but does not answer: " + bridge.problem +
                ". Quit Quillmere and start it again; if it stays so, " + windowManager +
                "'s log says why (journalctl --user -b).",
            ""};
}

// Each step that puts the extension to work, the first one missing with what does it.
SetupCheck extensionCheck(const BridgeFacts& bridge, const ExtensionFacts& extension) {
    // Every extension title is this prefix followed by the status word.
    const std::string title(SetupCheck::extensionPrefix);
    // Appended only to the warnings whose remedy installs files; the not-enabled warning and the
    // ones that already ask to log out do without it.
    const std::string relogin =
        "; on Wayland GNOME Shell reads it at the next login, so log out and in again.";
    // Steps are tested in the order the user must take them: installed, current, enabled, read by
    // the shell, free of a shell error, then answering. Only the earliest missing step is
    // reported.
    if (!extension.installed)
        return {title + "not installed", SetupCheck::State::warning,
                "Quillmere moves GNOME's windows through an extension of its own inside GNOME Shell, and it "
                "is not in your extensions folder. Install it with \"" +
                    extension.installCommand + "\", then turn it on with \"" + extension.enableCommand +
                    "\"" + relogin,
                ""};
    if (!extension.current)
        return {title + "out of date", SetupCheck::State::warning,
                "The extension in your extensions folder is not this Quillmere's. Install it again with \"" +
                    extension.installCommand + "\"" + relogin,
                ""};
    if (!extension.enabled)
        return {title + "not enabled", SetupCheck::State::warning,
                "The extension is installed but turned off. Turn it on with \"" + extension.enableCommand +
                    "\" or in the Extensions app.",
                ""};
    // This case and the shell-error case below share the title "not running"; only the detail
    // tells them apart.
    if (!extension.seenByShell)
        return {
            title + "not running", SetupCheck::State::warning,
            "The extension is installed and turned on, but GNOME Shell has not read it yet: on Wayland it "
            "reads a newly installed extension only at login. Log out and in again.",
            ""};
    if (!extension.error.empty())
        return {title + "not running", SetupCheck::State::warning,
                "GNOME Shell stopped the extension: " + extension.error + ". Install it again with \"" +
                    extension.installCommand + "\"" + relogin,
                ""};
    // Turning it off and on would only run the same code again.
    if (!bridge.answering && !bridge.otherProtocol.empty())
        return {
            title + "another version running", SetupCheck::State::warning,
            "GNOME Shell still runs the extension of another version of Quillmere, which speaks protocol " +
                bridge.otherProtocol +
                " and which this one cannot work with: on Wayland GNOME Shell runs an updated extension "
                "only from the next login. Log out and in again.",
            ""};
    // Here bridge.problem explains the silence. The disable command is assembled from
    // extension.uuid, while the enable command comes ready-made.
    if (!bridge.answering)
        return {title + "not answering", SetupCheck::State::warning,
                "The extension runs inside GNOME Shell but does not answer: " + bridge.problem +
                    ". Turn it off and on again (\"gnome-extensions disable " + extension.uuid +
                    "\", then \"" + extension.enableCommand +
                    "\"); if it stays so, GNOME Shell's log says why "
                    "(journalctl --user -b /usr/bin/gnome-shell).",
                ""};
    // Every step passed and the bridge answers; bridge.version is shown in the detail.
    return {title + "running", SetupCheck::State::ok,
            "Quillmere's extension runs inside GNOME Shell (" + bridge.version +
                ") and moves, resizes, closes and focuses the windows for it.",
            ""};
}

// A bridge with extension facts takes the GNOME path. A bridge without them takes the bridge path,
// named "KWin" when the facts carry no name. Only when there is no bridge does the EWMH path below
// apply.
SetupCheck windowManagerCheck(const WindowManagerFacts& facts) {
    const std::string prefix(SetupCheck::windowManagerPrefix);
    if (facts.bridge && facts.bridge->extension)
        return extensionCheck(*facts.bridge, *facts.bridge->extension);
    if (facts.bridge)
        return bridgeCheck(facts.name.value_or("KWin"), *facts.bridge);
    // No name at all means no EWMH window manager was found. An empty name still means one runs,
    // and it is titled "unnamed".
    if (!facts.name)
        return {prefix + "none", SetupCheck::State::warning,
                "No window manager that follows the EWMH hints runs. Quillmere asks one, such as Openbox, to "
                "move, resize and close windows; start one and Quillmere sees it here.",
                ""};
    const std::string title = prefix + (facts.name->empty() ? "unnamed" : *facts.name);
    // Any missing hint makes a warning that lists them all; two missing hints read "X and Y".
    if (!facts.missingHints.empty())
        return {title, SetupCheck::State::warning,
                "It doesn't support " + listed(facts.missingHints) +
                    ", which Quillmere uses: windows may not move, close or change desktops as they should. "
                    "Openbox, among others, supports them all.",
                ""};
    return {
        title, SetupCheck::State::ok,
        "It supports every EWMH hint Quillmere uses to move, resize, close and focus windows and to switch "
        "desktops.",
        ""};
}

// Same threshold as spacesCheck: under two is a suggestion. A count of 3 gives "3 desktops" and
// Desktops 1–3.
SetupCheck desktopsCheck(int count) {
    if (count < 2)
        return {
            "Add a few desktops", SetupCheck::State::suggestion,
            "You have one desktop. Quillmere tiles within your window manager's desktops; add some in its "
            "settings to switch and send windows between them. Settings will show the new ones.",
            ""};
    return {std::to_string(count) + " desktops", SetupCheck::State::ok,
            "Settings show Desktops 1–" + std::to_string(count) +
                ", one for each. Add or remove desktops in your window manager whenever you like.",
            ""};
}

// A missing compositor is only a suggestion, since tiling works without one.
SetupCheck compositorCheck(bool compositing) {
    if (!compositing)
        return {"Compositing manager: none", SetupCheck::State::suggestion,
                "None runs. Tiling doesn't need one; dimming inactive windows and fades do. Your desktop's "
                "settings may offer one.",
                ""};
    return {"Compositing manager: running", SetupCheck::State::ok,
            "Dimming inactive windows and fades need it; tiling works either way.", ""};
}

} // namespace

// Fixed order: window manager (or its bridge or extension), then desktop count, then compositor.
std::vector<SetupCheck> SetupCheck::ofWindowManager(const WindowManagerFacts& facts) {
    return {windowManagerCheck(facts), desktopsCheck(facts.desktops), compositorCheck(facts.compositing)};
}

} // namespace quillmere
