/*
 * Reads client windows' geometry, framing, state and identity through the X11 connection and turns
 * X11 errors into AXError results. The batched reads issue every request before awaiting any
 * reply, so any number of windows costs one round trip, and several single-window calls wrap a
 * one-element batch. A frame is the client rectangle grown by the window manager's decorations
 * less the shadow a client paints inside its own window. When a batched read fails, failure()
 * sends one more request to tell a vanished window from a read that failed otherwise.
 */
#include "platform/x11/X11WindowReader.h"

#include "platform/x11/ClientProcess.h"
#include "platform/x11/MinimizedReads.h"

#include <algorithm>

namespace quillmere {

// Only a gone window becomes invalidUIElement; every other X11 error is cannotComplete.
AXError X11WindowReader::error(X11Error error) {
    return error == X11Error::gone ? AXError::invalidUIElement : AXError::cannotComplete;
}

AXResult<Rect> X11WindowReader::frame(XWindow window) {
    // A one-element array passes the window as a span, so the batched path does the work.
    const XWindow one[] = {window};
    const auto read = frames(one).front();
    if (read)
        return *read;
    return failure(window);
}

// Told apart only after a read failed: a window that is gone, or a read that failed otherwise.
AXError X11WindowReader::failure(XWindow window) {
    // If the attributes now read, the window still exists and the earlier failure was of another
    // kind.
    const auto exists = connection_.reply(xcb_get_window_attributes_reply,
                                          xcb_get_window_attributes(connection_.raw(), window));
    return exists ? AXError::cannotComplete : error(exists.error());
}

AXResult<X11WindowReader::FirstLook> X11WindowReader::firstLook(XWindow window) {
    // The geometry, position and property requests all go out before the first reply is awaited.
    const XWindow one[] = {window};
    const auto geometry = xcb_get_geometry(connection_.raw(), window);
    const auto origin = xcb_translate_coordinates(connection_.raw(), window, connection_.root(), 0, 0);
    const auto askedExtents = connection_.askProperties(one, connection_.atom(X11Atom::netFrameExtents), 4);
    const auto askedShadow = connection_.askProperties(one, connection_.atom(X11Atom::gtkFrameExtents), 4);
    MinimizedReads askedMinimized(connection_, one);
    const auto askedHints = connection_.askProperties(one, XCB_ATOM_WM_NORMAL_HINTS, 18);
    const auto askedPid = connection_.askProperties(one, connection_.atom(X11Atom::netWmPid), 1);
    const auto size = connection_.reply(xcb_get_geometry_reply, geometry);
    const auto place = connection_.reply(xcb_translate_coordinates_reply, origin);
    const auto extents = connection_.propertyReplies(askedExtents).front();
    const auto shadow = connection_.propertyReplies(askedShadow).front();
    const auto minimized = askedMinimized.answers().front();
    const auto hints = connection_.propertyReplies(askedHints).front();
    const auto pid = connection_.propertyReplies(askedPid).front();
    // Only a vanished window fails the whole look; other failed reads leave their fields at the
    // defaults, so a look may be partial.
    if (!size && size.error() == X11Error::gone)
        return AXError::invalidUIElement;

    FirstLook look;
    // Framing needs both properties to read; either one may still be absent and decode to zero
    // extents.
    if (extents && shadow)
        look.framing = {FrameExtents::decode(extents->cardinals()),
                        FrameExtents::decode(shadow->cardinals())};
    // With decorations top 30, no other sides and no shadow, a client at (100, 100) sized 800 by
    // 600 gives the frame (100, 70, 800, 630).
    if (size && place && extents && shadow)
        look.frame = look.framing.around().outer(
            Rect(place.value()->dst_x, place.value()->dst_y, size.value()->width, size.value()->height));
    // A minimized state that can't be read counts as not minimized.
    look.minimized = minimized && minimized->minimized();
    if (hints)
        look.hints = SizeHints::decode(hints->cardinals());
    if (pid)
        look.pid = clientProcess(connection_, window, *pid).value_or(0);
    return look;
}

std::vector<std::optional<Rect>> X11WindowReader::frames(std::span<const XWindow> windows) {
    std::vector<std::optional<Rect>> read;
    // Passing XCB_NONE for every window skips the frame-window reads, leaving only the visible
    // frames.
    for (const FrameReading& reading : frames(windows, std::vector<XWindow>(windows.size(), XCB_NONE)))
        read.push_back(reading.frame);
    return read;
}

// All requests go out before the first answer is read: one round trip for any number of windows.
std::vector<X11WindowReader::FrameReading> X11WindowReader::frames(std::span<const XWindow> windows,
                                                                   std::span<const XWindow> framedIn) {
    // frameWindows holds cookies only for windows that name a frame window, so a separate iterator
    // consumes them in the same order.
    std::vector<xcb_get_geometry_cookie_t> geometries, frameWindows;
    std::vector<xcb_translate_coordinates_cookie_t> origins;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        geometries.push_back(xcb_get_geometry(connection_.raw(), windows[index]));
        origins.push_back(
            xcb_translate_coordinates(connection_.raw(), windows[index], connection_.root(), 0, 0));
        if (framedIn[index] != XCB_NONE)
            frameWindows.push_back(xcb_get_geometry(connection_.raw(), framedIn[index]));
    }
    const auto askedExtents =
        connection_.askProperties(windows, connection_.atom(X11Atom::netFrameExtents), 4);
    const auto askedShadows =
        connection_.askProperties(windows, connection_.atom(X11Atom::gtkFrameExtents), 4);
    const auto allExtents = connection_.propertyReplies(askedExtents);
    const auto allShadows = connection_.propertyReplies(askedShadows);
    std::vector<FrameReading> read;
    auto frameWindow = frameWindows.begin();
    for (std::size_t index = 0; index < windows.size(); ++index) {
        FrameReading& reading = read.emplace_back();
        const auto geometry = connection_.reply(xcb_get_geometry_reply, geometries[index]);
        const auto origin = connection_.reply(xcb_translate_coordinates_reply, origins[index]);
        if (framedIn[index] != XCB_NONE) {
            // A child of the root: its place is on the root, its border around it.
            if (const auto outer = connection_.reply(xcb_get_geometry_reply, *frameWindow++))
                reading.frameWindow = Rect(outer.value()->x, outer.value()->y,
                                           outer.value()->width + 2 * outer.value()->border_width,
                                           outer.value()->height + 2 * outer.value()->border_width);
        }
        // A failed client read leaves frame empty, though frameWindow may already be set.
        if (!geometry || !origin || !allExtents[index] || !allShadows[index])
            continue;
        const Rect client(origin.value()->dst_x, origin.value()->dst_y, geometry.value()->width,
                          geometry.value()->height);
        // Decorations less shadow is the frame a person sees; it grows the client rectangle into
        // the returned frame.
        const FrameExtents around = FrameExtents::decode(allExtents[index]->cardinals())
                                        .lessShadow(FrameExtents::decode(allShadows[index]->cardinals()));
        reading.frame = around.outer(client);
    }
    return read;
}

// A client that draws its own frame and shadow (GTK's header bars, Chromium) paints the shadow inside its
// window and names its width: taken off, the frame is what a person sees, and tiles are gapped alike
// whatever draws the frame. Without a compositing manager the band is painted rather than transparent, but
// still not the window's: GTK draws a thin margin there, and a tile's gap stays where the user expects it.
AXResult<Framing> X11WindowReader::framing(XWindow window) {
    const XWindow one[] = {window};
    const auto askedDecorations =
        connection_.askProperties(one, connection_.atom(X11Atom::netFrameExtents), 4);
    const auto askedShadow = connection_.askProperties(one, connection_.atom(X11Atom::gtkFrameExtents), 4);
    const auto decorations = connection_.propertyReplies(askedDecorations).front();
    const auto shadow = connection_.propertyReplies(askedShadow).front();
    // The decorations' error is reported first; the shadow's only when the decorations read.
    if (!decorations || !shadow)
        return error(!decorations ? decorations.error() : shadow.error());
    return Framing{FrameExtents::decode(decorations->cardinals()), FrameExtents::decode(shadow->cardinals())};
}

AXResult<bool> X11WindowReader::minimized(XWindow window) {
    const XWindow one[] = {window};
    const auto read = MinimizedReads(connection_, one).answers().front();
    // A failed read reports its X11 error kind, so a vanished window comes back as
    // invalidUIElement.
    if (!read)
        return error(read.error());
    return read->minimized();
}

AXResult<std::vector<XAtom>> X11WindowReader::states(XWindow window) {
    const auto states = connection_.property(window, connection_.atom(X11Atom::netWmState));
    if (!states)
        return error(states.error());
    return states->cardinals();
}

std::vector<std::optional<std::vector<XAtom>>> X11WindowReader::states(std::span<const XWindow> windows) {
    std::vector<std::optional<std::vector<XAtom>>> states;
    // The batched form keeps no error kind: a failed read is simply none in that window's slot.
    for (const auto& read : connection_.properties(windows, connection_.atom(X11Atom::netWmState)))
        states.push_back(read ? std::optional(read->cardinals()) : std::nullopt);
    return states;
}

AXResult<SizeHints> X11WindowReader::sizeHints(XWindow window) {
    // Up to 18 items are asked for, enough for every field SizeHints::decode looks at.
    const auto hints = connection_.property(window, XCB_ATOM_WM_NORMAL_HINTS, 18);
    if (!hints)
        return error(hints.error());
    return SizeHints::decode(hints->cardinals());
}

AXResult<X11WindowReader::ClientFacts> X11WindowReader::clientFacts(XWindow window) {
    const XWindow one[] = {window};
    // Any failure of the one-window batch is then told apart by failure(), since the batch keeps
    // no error kind.
    auto read = clientFacts(std::span<const XWindow>(one)).front();
    if (read)
        return std::move(*read);
    return failure(window);
}

// Every request goes out before the first answer is awaited: one round trip for all the windows.
std::vector<std::optional<X11WindowReader::ClientFacts>>
X11WindowReader::clientFacts(std::span<const XWindow> windows) {
    std::vector<xcb_get_window_attributes_cookie_t> askedAttributes;
    for (XWindow window : windows)
        askedAttributes.push_back(xcb_get_window_attributes(connection_.raw(), window));
    const auto askedTypes = connection_.askProperties(windows, connection_.atom(X11Atom::netWmWindowType));
    const auto askedTransient = connection_.askProperties(windows, XCB_ATOM_WM_TRANSIENT_FOR, 1);
    const auto askedNames = connection_.askProperties(windows, connection_.atom(X11Atom::netWmName));
    const auto askedLegacyNames = connection_.askProperties(windows, XCB_ATOM_WM_NAME);
    MinimizedReads askedMinimized(connection_, windows);
    const auto types = connection_.propertyReplies(askedTypes);
    const auto transient = connection_.propertyReplies(askedTransient);
    const auto names = connection_.propertyReplies(askedNames);
    const auto legacyNames = connection_.propertyReplies(askedLegacyNames);
    const auto minimized = askedMinimized.answers();
    const XAtom normal = connection_.atom(X11Atom::netWmWindowTypeNormal);
    std::vector<std::optional<ClientFacts>> facts;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const auto attributes = connection_.reply(xcb_get_window_attributes_reply, askedAttributes[index]);
        // Any failed read leaves this window's slot empty, keeping the result aligned with
        // windows.
        if (!attributes || !types[index] || !transient[index] || !names[index] || !legacyNames[index] ||
            !minimized[index]) {
            facts.emplace_back();
            continue;
        }
        // A window is transient when WM_TRANSIENT_FOR names a nonzero window; an absent value
        // counts as not transient.
        const WindowKind kind{types[index]->cardinals(), transient[index]->cardinal().value_or(0) != 0,
                              attributes.value()->override_redirect != 0};
        // The title prefers _NET_WM_NAME when that property exists, falling back to WM_NAME.
        facts.push_back(ClientFacts{
            .standard = kind.standard(normal),
            .title = names[index]->exists() ? names[index]->text() : legacyNames[index]->text(),
            .minimized = minimized[index]->minimized(),
        });
    }
    return facts;
}

AXResult<bool> X11WindowReader::closable(XWindow window) {
    const auto protocols = connection_.property(window, connection_.atom(X11Atom::wmProtocols));
    if (!protocols)
        return error(protocols.error());
    const auto atoms = protocols->cardinals();
    // Closable means WM_DELETE_WINDOW is among the client's WM_PROTOCOLS; an unreadable list is an
    // error, not false.
    return std::ranges::find(atoms, connection_.atom(X11Atom::wmDeleteWindow)) != atoms.end();
}

std::optional<XWindow> X11WindowReader::activeWindow() {
    const auto active =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netActiveWindow), 1);
    const auto window = active ? active->cardinal() : std::nullopt;
    // An unreadable property and a None active window both give none.
    return window && *window != XCB_NONE ? window : std::nullopt;
}

std::vector<std::optional<XWindow>> X11WindowReader::parents(std::span<const XWindow> windows) {
    std::vector<xcb_query_tree_cookie_t> trees;
    for (XWindow window : windows)
        trees.push_back(xcb_query_tree(connection_.raw(), window));
    std::vector<std::optional<XWindow>> parents;
    for (const auto tree : trees) {
        const auto answer = connection_.reply(xcb_query_tree_reply, tree);
        // Replies are read in request order; a failed query gives none for that window.
        parents.push_back(answer ? std::optional(answer.value()->parent) : std::nullopt);
    }
    return parents;
}

std::optional<std::vector<XWindow>> X11WindowReader::clientList(X11Atom list) {
    const auto windows = connection_.property(connection_.root(), connection_.atom(list));
    if (!windows)
        return std::nullopt;
    // An unreadable list gives none, which differs from an empty list.
    return windows->cardinals();
}

std::int32_t X11WindowReader::pid(XWindow window) {
    const auto pid = connection_.property(window, connection_.atom(X11Atom::netWmPid), 1);
    // 0 when the pid property can't be read or clientProcess can't resolve it.
    return pid ? clientProcess(connection_, window, *pid).value_or(0) : 0;
}

bool X11WindowReader::keptAfterLetGo(XWindow window) {
    const auto attributes = connection_.reply(xcb_get_window_attributes_reply,
                                              xcb_get_window_attributes(connection_.raw(), window));
    // A window whose attributes can't be read, such as one that is gone, is not kept.
    if (!attributes)
        return false;
    if (attributes.value()->map_state == XCB_MAP_STATE_VIEWABLE)
        return true;
    // Taken off its frame, a window is unmapped for a moment: its state, which only a withdrawal changes,
    // still says normal or iconic.
    const auto state = connection_.property(window, connection_.atom(X11Atom::wmState), 2);
    // A withdrawn, missing or unreadable WM_STATE means the window was let go.
    return state && (state->cardinal() == static_cast<std::uint32_t>(WmState::iconic) ||
                     state->cardinal() == static_cast<std::uint32_t>(WmState::normal));
}

} // namespace quillmere
