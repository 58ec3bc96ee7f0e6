#include "platform/x11/RawPointerEvents.h"

#include "platform/Log.h"
#include "platform/x11/PointerEventTranslation.h"

#include <vector>
#include <xcb/xinput.h>

namespace quillmere {

RawPointerEvents::RawPointerEvents(X11Connection& connection, Events& clock, UserInputTimes& input)
    : connection_(connection), clock_(clock), input_(input) {
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_.raw(), &xcb_input_id);
    if (!extension || !extension->present) {
        log(LogLevel::error, "the X server has no XInput: the pointer is not watched");
        return;
    }
    // Raw events come during other clients' grabs only to a client that says it knows version 2.1.
    const auto version = connection_.reply(xcb_input_xi_query_version_reply,
                                           xcb_input_xi_query_version(connection_.raw(), 2, 2));
    if (!version || ((*version)->major_version == 2 && (*version)->minor_version < 1)) {
        log(LogLevel::error, "the X server's XInput is older than 2.1: the pointer is not watched");
        return;
    }
    opcode_ = extension->major_opcode;
    select(false);
}

RawPointerEvents::~RawPointerEvents() {
    connection_.stopListening(listener_);
    selectMask(0);
}

RawPointerEvents::WatchId RawPointerEvents::watch(Handler handler) {
    if (handlers_.empty())
        select(true);
    const WatchId id = nextWatch_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void RawPointerEvents::unwatch(WatchId id) {
    if (handlers_.erase(id) && handlers_.empty())
        select(false);
}

void RawPointerEvents::select(bool watched) {
    constexpr std::uint32_t presses =
        XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
    constexpr std::uint32_t everything =
        presses | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    selectMask(watched ? everything : presses);
    settling_.cancel();
    places_.reset();
    if (!watched)
        return;
    places_ = RecordedPointerPlaces::open(connection_, [this] { settleSoon(); });
    if (!places_)
        log(LogLevel::warning, "the X server records no pointer events: events read late are placed where "
                               "the pointer is by then");
}

void RawPointerEvents::selectMask(std::uint32_t bits) {
    if (!opcode_)
        return;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
    xcb_input_xi_select_events(connection_.raw(), connection_.root(), 1, &mask.head);
    connection_.flush();
}

// X tells the wheel's steps as presses of buttons 4 to 7: they count among the other buttons, as the hand
// gave them.
void RawPointerEvents::notePress(const xcb_ge_generic_event_t& event) {
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    const MainQueue::Instant now = connection_.queue().now();
    if (event.event_type == XCB_INPUT_RAW_KEY_PRESS) {
        input_.came(EventType::keyDown, now);
    } else if (event.event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        const auto button = buttonEventTypes(static_cast<std::uint8_t>(raw.detail));
        input_.came(button ? button->down : EventType::otherMouseDown, now);
    }
}

void RawPointerEvents::handle(const xcb_generic_event_t& event) {
    if (!opcode_ || (event.response_type & 0x7F) != XCB_GE_GENERIC)
        return;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != *opcode_)
        return;
    notePress(generic);
    if (handlers_.empty())
        return;
    // The raw events share one layout.
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    const bool press = generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS;
    std::optional<ButtonEventTypes> button;
    std::uint8_t coreType = XCB_MOTION_NOTIFY;
    switch (generic.event_type) {
    case XCB_INPUT_RAW_MOTION:
        break;
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE:
        coreType = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        button = buttonEventTypes(static_cast<std::uint8_t>(raw.detail));
        if (!button)
            return;
        break;
    default:
        return;
    }
    const auto found = placeOf(coreType, raw.time);
    // The motions passed over on the way to its record came before it.
    deliverUnclaimedMotions();
    if (found && !found->told) {
        EventType type = motionType(found->place.buttons);
        if (button)
            type = press ? button->down : button->up;
        deliver({.type = type,
                 .location = found->place.location,
                 .timestamp = clock_.absoluteTime(),
                 .flags = macFlags(found->place.modifiers)},
                raw.time);
    }
    if (places_ && places_->awaitsMotion())
        settleSoon();
}

void RawPointerEvents::deliver(const Event& event, xcb_timestamp_t time) {
    std::vector<WatchId> ids;
    for (const auto& [id, handler] : handlers_)
        ids.push_back(id);
    // Looked up one by one, because a handler may stop watching, itself or another.
    for (const WatchId id : ids)
        if (const auto found = handlers_.find(id); found != handlers_.end()) {
            const Handler call = found->second;
            call(event, time);
        }
}

void RawPointerEvents::deliverUnclaimedMotions() {
    if (!places_)
        return;
    for (const RecordedPointerPlaces::Motion& motion : places_->takeUnclaimedMotions())
        deliver({.type = motionType(motion.place.buttons),
                 .location = motion.place.location,
                 .timestamp = clock_.absoluteTime(),
                 .flags = macFlags(motion.place.modifiers)},
                motion.time);
}

void RawPointerEvents::settleSoon() {
    if (settling_.isPending())
        return;
    settling_.schedule(MainQueue::Duration::zero(), [this] {
        if (!places_)
            return;
        places_->settle([this](std::uint8_t type, xcb_timestamp_t time) { return rawHeld(type, time); });
        deliverUnclaimedMotions();
    });
}

// Only the raw events that claim a record count: those of the wheel and the middle button never do.
bool RawPointerEvents::rawHeld(std::uint8_t type, xcb_timestamp_t time) {
    return connection_.holdsEvent([&](const xcb_generic_event_t& event) {
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        if ((event.response_type & 0x7F) != XCB_GE_GENERIC || generic.extension != *opcode_)
            return false;
        const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
        if (raw.time != time)
            return false;
        switch (generic.event_type) {
        case XCB_INPUT_RAW_MOTION:
            return type == XCB_MOTION_NOTIFY;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            return type == XCB_BUTTON_PRESS && buttonEventTypes(static_cast<std::uint8_t>(raw.detail));
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            return type == XCB_BUTTON_RELEASE && buttonEventTypes(static_cast<std::uint8_t>(raw.detail));
        default:
            return false;
        }
    });
}

std::optional<RecordedPointerPlaces::Found> RawPointerEvents::placeOf(std::uint8_t type,
                                                                      xcb_timestamp_t time) {
    if (places_) {
        if (const auto found = places_->placeOf(type, time))
            return found;
        places_.reset();
        log(LogLevel::error,
            "the X server's record of the pointer was lost: events read late are placed where "
            "the pointer is by then");
    }
    const auto pointer =
        connection_.reply(xcb_query_pointer_reply, xcb_query_pointer(connection_.raw(), connection_.root()));
    if (!pointer)
        return std::nullopt;
    return RecordedPointerPlaces::Found{{{double((*pointer)->root_x), double((*pointer)->root_y)},
                                         (*pointer)->mask, modifierState((*pointer)->mask)}};
}

} // namespace quillmere
