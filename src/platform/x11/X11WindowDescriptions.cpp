/*
 * Builds window-list descriptions for a batch of client windows by issuing every attribute,
 * property and frame request before reading any reply, then joining the answers index by index.
 * describeWindows filters as it goes, dropping windows whose reads failed and, on request, windows
 * not on screen. describeEach runs it without that filter and lays the result back over the asked
 * windows, leaving an empty slot wherever a window dropped out.
 */
#include "platform/x11/X11WindowDescriptions.h"

#include "platform/x11/ClientProcess.h"

namespace quillmere {

std::vector<WindowDescription> describeWindows(X11Connection& connection, X11WindowReader& reader,
                                               std::span<const XWindow> windows, bool onScreenOnly) {
    // Cookies are kept in window order, so entry i of each reply vector belongs to windows[index].
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (XWindow window : windows)
        attributes.push_back(xcb_get_window_attributes(connection.raw(), window));
    // The pid property is read as a single cardinal.
    const auto askedPids = connection.askProperties(windows, connection.atom(X11Atom::netWmPid), 1);
    const auto askedNames = connection.askProperties(windows, connection.atom(X11Atom::netWmName));
    const auto askedLegacyNames = connection.askProperties(windows, XCB_ATOM_WM_NAME);
    const auto askedClasses = connection.askProperties(windows, XCB_ATOM_WM_CLASS);
    // The frames' requests go out with these, before the first answer is awaited.
    const auto bounds = reader.frames(windows);
    const auto pids = connection.propertyReplies(askedPids);
    const auto names = connection.propertyReplies(askedNames);
    const auto legacyNames = connection.propertyReplies(askedLegacyNames);
    const auto classes = connection.propertyReplies(askedClasses);
    std::vector<WindowDescription> described;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const auto shown = connection.reply(xcb_get_window_attributes_reply, attributes[index]);
        // Any failed read drops the whole window, not just that field, so a description is never
        // partly filled.
        if (!shown || !bounds[index] || !pids[index] || !names[index] || !legacyNames[index] ||
            !classes[index])
            continue;
        const bool onScreen = shown.value()->map_state == XCB_MAP_STATE_VIEWABLE;
        // An unmapped or unviewable window is dropped only when onScreenOnly is set; otherwise it
        // stays with isOnscreen false.
        if (onScreenOnly && !onScreen)
            continue;
        // WM_CLASS holds the instance name and then the class name; the second text becomes the
        // owner name, or an empty one when fewer than two are present.
        const auto classNames = classes[index]->texts();
        // _NET_WM_NAME is preferred when the property exists, falling back to WM_NAME; an
        // unresolved owner process gives pid 0.
        described.push_back({
            .number = windows[index],
            .ownerPid = clientProcess(connection, windows[index], *pids[index]).value_or(0),
            .ownerName = classNames.size() > 1 ? classNames[1] : "",
            .name = names[index]->exists() ? names[index]->text() : legacyNames[index]->text(),
            .layer = 0,
            .bounds = bounds[index],
            .isOnscreen = onScreen,
            .alpha = std::nullopt,
        });
    }
    return described;
}

std::vector<std::optional<WindowDescription>> describeEach(X11Connection& connection, X11WindowReader& reader,
                                                           std::span<const XWindow> windows) {
    // Without the on-screen filter, only windows whose reads failed are missing, and order is
    // kept.
    const std::vector<WindowDescription> described = describeWindows(connection, reader, windows, false);
    std::vector<std::optional<WindowDescription>> each(windows.size());
    auto next = described.begin();
    // Because order is kept, one forward walk is enough: asked {A, B, C} with B gone gives
    // described {A, C}, and each becomes {A, none, C}.
    for (std::size_t index = 0; index < windows.size() && next != described.end(); ++index)
        if (next->number == windows[index])
            each[index] = *next++;
    return each;
}

} // namespace quillmere
