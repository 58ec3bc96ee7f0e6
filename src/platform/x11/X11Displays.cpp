/*
 * Answers the display queries from two caches filled on first use: monitors_, read from RandR or
 * as one monitor covering the whole screen, and screens_, built from those monitors with the
 * strips that panels reserve or the work area. Every query goes through monitors() or screens(),
 * which read only when their cache is empty. handle, fed by the connection's listener, empties
 * screens_ on RandR events, any root property change or a strut change. It empties monitors_ and
 * calls the onChange callback only on RandR events or a work area change, so the constructor's
 * event selections are what keep both caches current.
 */
#include "platform/x11/X11Displays.h"

#include <algorithm>
#include <xcb/randr.h>

namespace quillmere {

X11Displays::X11Displays(X11Connection& connection) : connection_(connection) {
    // The listener is stopped in the destructor, so handle never runs on a destroyed object.
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_.raw(), &xcb_randr_id);
    const auto version =
        connection_.reply(xcb_randr_query_version_reply, xcb_randr_query_version(connection_.raw(), 1, 5));
    // RandR counts only at 1.5 or later, which lists monitors: 1.5 or 2.0 pass, 1.4 does not, and
    // without it readMonitors falls back to one monitor for the whole screen.
    hasRandr_ = randr && randr->present && version &&
                (version.value()->major_version > 1 || version.value()->minor_version >= 5);
    if (hasRandr_) {
        // RandR's event codes start at first_event; handle adds the RandR event numbers to this
        // base to recognise them.
        randrEvents_ = randr->first_event;
        xcb_randr_select_input(connection_.raw(), connection_.root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
    }
    // Root property changes carry the work area, the window list and the current desktop that
    // handle watches, whether or not RandR is present.
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

X11Displays::~X11Displays() {
    connection_.stopListening(listener_);
}

void X11Displays::onChange(std::function<void()> changed) {
    changed_ = std::move(changed);
}

std::vector<DisplayId> X11Displays::activeDisplays() {
    std::vector<DisplayId> ids;
    for (const Monitor& monitor : monitors())
        ids.push_back(monitor.id);
    return ids;
}

DisplayId X11Displays::mainDisplay() {
    const auto& all = monitors();
    // 0 when no monitor is listed; otherwise the front monitor, which readMonitors moves to the
    // front when it sits at the origin.
    return all.empty() ? 0 : all.front().id;
}

Rect X11Displays::bounds(DisplayId display) {
    const Monitor* monitor = find(display);
    // An id that names no current monitor gets the null rectangle rather than a guess.
    return monitor ? monitor->bounds : Rect::null();
}

DisplayHardware X11Displays::hardware(DisplayId display) {
    const Monitor* monitor = find(display);
    return monitor ? monitor->identity.hardware : DisplayHardware{};
}

std::optional<std::string> X11Displays::uuid(DisplayId display) {
    const Monitor* monitor = find(display);
    return monitor ? std::optional(monitor->identity.uuid()) : std::nullopt;
}

std::optional<std::vector<DisplayId>> X11Displays::displaysWithPoint(Point point, std::uint32_t maxDisplays) {
    std::vector<DisplayId> holding;
    // At most maxDisplays ids, in monitor order: with two mirrored monitors at the same place and
    // maxDisplays 1, only the first is named. The answer is a list, possibly empty, never none.
    for (const Monitor& monitor : monitors())
        if (holding.size() < maxDisplays && monitor.bounds.contains(point))
            holding.push_back(monitor.id);
    return holding;
}

std::vector<Screen> X11Displays::screens() {
    // Kept until handle resets it, so repeated calls between changes cost nothing.
    if (!screens_)
        screens_ = readScreens();
    return *screens_;
}

std::vector<Screen> X11Displays::readScreens() {
    const auto& all = monitors();
    if (all.empty())
        return {};
    const auto reserved = reservations();
    // Struts win over the work area: the work area is read only when no listed window reserves a
    // strip, and then one work area serves every monitor.
    const auto area = reserved.empty() ? workArea() : std::nullopt;
    std::vector<Screen> answer;
    for (const Monitor& monitor : all) {
        const Rect visible = reserved.empty() ? visibleArea(monitor.bounds, area)
                                              : outsideReservations(monitor.bounds, reserved);
        answer.push_back({monitor.id, monitor.name, monitor.bounds, visible});
    }
    return answer;
}

// What the panels and docks among the managed windows keep for themselves, each on the monitors it reaches.
std::vector<Reservation> X11Displays::reservations() {
    // Without the window list no strips are known, and readScreens falls back to the work area.
    const auto list = connection_.property(connection_.root(), connection_.atom(X11Atom::netClientList));
    if (!list)
        return {};
    const std::vector<XWindow> windows = list->cardinals();
    // From here on a change of their strips is told, and the screens are read again.
    for (XWindow window : windows)
        connection_.selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Both batches of requests are made before any reply is read; 12 and 4 are the cardinal counts
    // of the partial and the plain strut.
    const auto askedPartial =
        connection_.askProperties(windows, connection_.atom(X11Atom::netWmStrutPartial), 12);
    const auto askedWhole = connection_.askProperties(windows, connection_.atom(X11Atom::netWmStrut), 4);
    const auto partial = connection_.propertyReplies(askedPartial);
    const auto whole = connection_.propertyReplies(askedWhole);
    const auto& screen = connection_.screen();
    // The whole root screen's size, against which the struts' distances from the screen edges are
    // taken.
    const Size size{double(screen.width_in_pixels), double(screen.height_in_pixels)};
    std::vector<Reservation> found;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // The partial strut is used when the window has one; otherwise the plain strut's reply,
        // and a window whose reply failed adds nothing.
        const X11Result<X11Property>& read =
            partial[index] && partial[index]->exists() ? partial[index] : whole[index];
        if (!read)
            continue;
        for (const Reservation& each : quillmere::reservations(read->cardinals(), size))
            found.push_back(each);
    }
    return found;
}

// The screen the user works on: the main one, as X has no menu bar that follows the focus.
std::optional<Screen> X11Displays::mainScreen() {
    auto all = screens();
    if (all.empty())
        return std::nullopt;
    // The first screen belongs to the main display, as readScreens keeps monitor order.
    return all.front();
}

const std::vector<X11Displays::Monitor>& X11Displays::monitors() {
    if (!monitors_)
        monitors_ = readMonitors();
    return *monitors_;
}

const X11Displays::Monitor* X11Displays::find(DisplayId display) {
    const auto& all = monitors();
    const auto found = std::ranges::find(all, display, &Monitor::id);
    return found == all.end() ? nullptr : &*found;
}

std::vector<X11Displays::Monitor> X11Displays::readMonitors() {
    std::vector<Monitor> read;
    if (!hasRandr_) {
        const auto& screen = connection_.screen();
        // Without RandR, a single monitor spanning the root screen, identified by the root
        // window's id.
        read.push_back(
            {connection_.root(), "screen", Rect(0, 0, screen.width_in_pixels, screen.height_in_pixels),
             MonitorIdentity::of("screen", {},
                                 Size{double(screen.width_in_pixels), double(screen.height_in_pixels)})});
        return read;
    }
    const auto answer = connection_.reply(xcb_randr_get_monitors_reply,
                                          xcb_randr_get_monitors(connection_.raw(), connection_.root(), 1));
    if (!answer)
        return read;
    const XAtom edid = connection_.atom(X11Atom::edid);
    for (auto each = xcb_randr_get_monitors_monitors_iterator(answer.value().get()); each.rem;
         xcb_randr_monitor_info_next(&each)) {
        const xcb_randr_monitor_info_t& info = *each.data;
        const Rect bounds(info.x, info.y, info.width, info.height);
        const std::string name = connection_.atomName(info.name);
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(each.data);
        // A monitor made without outputs (as xrandr --setmonitor can) keeps its own name as
        // connector and has no EDID.
        const bool hasOutput = xcb_randr_monitor_info_outputs_length(each.data) > 0;
        std::string connector = name;
        std::vector<std::uint8_t> edidBytes;
        if (hasOutput) {
            // Only the first output is asked, for the connector name and the EDID; a failed reply
            // leaves the monitor's name in place.
            const auto output =
                connection_.reply(xcb_randr_get_output_info_reply,
                                  xcb_randr_get_output_info(connection_.raw(), outputs[0], XCB_CURRENT_TIME));
            if (output)
                connector.assign(
                    reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.value().get())),
                    static_cast<std::size_t>(xcb_randr_get_output_info_name_length(output.value().get())));
            const auto property =
                connection_.reply(xcb_randr_get_output_property_reply,
                                  xcb_randr_get_output_property(connection_.raw(), outputs[0], edid,
                                                                XCB_ATOM_ANY, 0, 256, 0, 0));
            if (property) {
                const std::uint8_t* data = xcb_randr_get_output_property_data(property.value().get());
                edidBytes.assign(data,
                                 data + xcb_randr_get_output_property_data_length(property.value().get()));
            }
        }
        // The id is the first output's XID, or the name atom when there is no output, matching the
        // naming the class promises.
        read.push_back({hasOutput ? outputs[0] : info.name, name, bounds,
                        MonitorIdentity::of(connector, edidBytes, bounds.size)});
    }
    // The main display is the one at the origin.
    std::ranges::stable_partition(read, [](const Monitor& monitor) {
        return monitor.bounds.origin == Point{0, 0};
    });
    return read;
}

// The work area of the current desktop.
std::optional<Rect> X11Displays::workArea() {
    const auto areas = connection_.property(connection_.root(), connection_.atom(X11Atom::netWorkarea));
    const auto current =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netCurrentDesktop), 1);
    if (!areas || !current)
        return std::nullopt;
    const auto items = areas->cardinals();
    // Four cardinals per desktop: with current desktop 2 the rectangle is items 8 to 11, so at
    // least 12 items are needed; a missing desktop number means desktop 0.
    const std::size_t at = 4 * current->cardinal().value_or(0);
    if (items.size() < at + 4)
        return std::nullopt;
    return Rect(static_cast<std::int32_t>(items[at]), static_cast<std::int32_t>(items[at + 1]), items[at + 2],
                items[at + 3]);
}

void X11Displays::handle(const xcb_generic_event_t& event) {
    // Clearing the top bit drops the mark of events another client sent, so those are handled like
    // the server's.
    const std::uint8_t type = event.response_type & 0x7f;
    const bool randrChange = hasRandr_ && (type == randrEvents_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                           type == randrEvents_ + XCB_RANDR_NOTIFY);
    // Its fields are read only after the type is checked to be PropertyNotify.
    const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    const bool ofRoot = type == XCB_PROPERTY_NOTIFY && property.window == connection_.root();
    const bool workAreaChange = ofRoot && property.atom == connection_.atom(X11Atom::netWorkarea);
    // The screens also follow the window list, the current desktop and the strips the listed windows keep.
    if (randrChange || ofRoot ||
        (type == XCB_PROPERTY_NOTIFY && (property.atom == connection_.atom(X11Atom::netWmStrutPartial) ||
                                         property.atom == connection_.atom(X11Atom::netWmStrut))))
        screens_.reset();
    // Only RandR and the work area change the monitors and what listeners are told; the window
    // list, current desktop and struts just force screens to be rebuilt.
    if (!randrChange && !workAreaChange)
        return;
    // Cleared before the listener runs, so its queries read the new state.
    monitors_.reset();
    if (changed_)
        changed_();
}

} // namespace quillmere
