/*
 * Gathers the window manager facts afresh on each read() from the root window's EWMH properties:
 * the name of the window that announces the manager, which needed hints _NET_SUPPORTED lacks, and
 * the number of desktops, together with whether a compositing manager runs. Nothing is kept
 * between reads.
 */
#include "platform/x11/X11WindowManagerReader.h"

#include "platform/x11/CompositingManager.h"
#include "platform/x11/WindowManagerCheck.h"

#include <algorithm>

namespace quillmere {

WindowManagerFacts X11WindowManagerReader::read() {
    return {.name = name(),
            .missingHints = missingHints(),
            .desktops = desktops(),
            .compositing = compositingManagerRuns(connection_)};
}

std::optional<XWindow> X11WindowManagerReader::supportingWindow() {
    const XAtom check = connection_.atom(X11Atom::netSupportingWmCheck);
    // The shared supportingWindow check is handed a reader that fetches one window's
    // _NET_SUPPORTING_WM_CHECK cardinal, or none when the read fails.
    return quillmere::supportingWindow(connection_.root(), [this, check](XWindow window) {
        const auto named = connection_.property(window, check, 1);
        return named ? named->cardinal() : std::nullopt;
    });
}

std::optional<std::string> X11WindowManagerReader::name() {
    const auto window = supportingWindow();
    if (!window)
        return std::nullopt;
    const auto name = connection_.property(*window, connection_.atom(X11Atom::netWmName));
    // An announcing window whose name can't be read gives an empty string, which still differs
    // from none, where nothing announced itself.
    return name ? name->text() : std::string();
}

std::vector<std::string> X11WindowManagerReader::missingHints() {
    const auto supported = connection_.property(connection_.root(), connection_.atom(X11Atom::netSupported));
    const std::vector<std::uint32_t> announced =
        supported ? supported->cardinals() : std::vector<std::uint32_t>();
    std::vector<std::string> missing;
    for (const X11Atom hint : neededHints)
        if (std::ranges::find(announced, connection_.atom(hint)) == announced.end())
            missing.emplace_back(x11AtomNames[static_cast<std::size_t>(hint)]);
    return missing;
}

int X11WindowManagerReader::desktops() {
    const auto count =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netNumberOfDesktops), 1);
    // A missing or unreadable count, or one without a cardinal, gives 0.
    return count ? static_cast<int>(count->cardinal().value_or(0)) : 0;
}

} // namespace quillmere
