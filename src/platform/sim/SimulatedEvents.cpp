/*
 * Simulates how events are created, serialized and posted, and how the desktop reacts to posted
 * input. SimulatedPointer stamps new events with the pointer location and the queue clock, and
 * converts them to little-endian bytes and back. Posting records the event and offers it to mouse
 * handling first. A session-level post then goes to swipe reading; any other post goes to hot-key
 * reading. Both schedule a Space step on the display under the pointer after spaceChangeDelay, and
 * a swipe step may bounce back. The world's eventFault makes creation, serialization or parsing
 * fail on demand.
 */
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedPointer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <utility>

namespace quillmere {

namespace {

// The serialized form of an event: this format mark, the type, location, timestamp and flags, then the
// fields in the order they were set; every number little-endian.
constexpr std::array<std::uint8_t, 4> dataFormat{0x00, 0x00, 0x00, 0x02};
// Written in place of dataFormat under the otherDataFormat fault. createFromData accepts only
// dataFormat, so such bytes never read back.
constexpr std::array<std::uint8_t, 4> otherDataFormat{0x00, 0x00, 0x00, 0x01};

// What marks a trailer as a swipe's gesture record, and the record's length.
constexpr std::array<std::uint8_t, 4> gestureHeader{0x00, 0x60, 0x10, 0x6D};
// The trailer must hold the header plus this many bytes, or readGesture ignores it.
constexpr std::size_t gestureSize = 96;

// The event fields of a swipe that the window server checks, and what it expects in them.
constexpr int eventTypeField = 55;
constexpr int hidTypeField = 110;
constexpr int phaseField = 132;
constexpr int secondPhaseField = 134;
constexpr std::int64_t gestureEventType = 30;
constexpr std::int64_t swipeHidType = 23;

// Keys into symbolicHotKeys; the right one steps toward the end of the Space list, and the left
// one toward its start.
constexpr int moveLeftHotKey = 79;
constexpr int moveRightHotKey = 81;

// Appends the value low byte first, shifting its unsigned form so negative values work too: an
// int32 of -2 appends FE FF FF FF.
template <class T> void put(std::vector<std::uint8_t>& out, T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// The inverse of put. It does no bounds check, so the caller must keep offset plus sizeof(T)
// within the bytes.
template <class T> T read(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<std::make_unsigned_t<T>>(bytes[offset + i]) << (8 * i);
    return static_cast<T>(bits);
}

// Reads the serialized form from the front of the bytes, advancing past what it read.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Returns nullopt without advancing when fewer than sizeof(T) bytes remain. at_ never passes
    // the end, so the subtraction cannot wrap.
    template <class T> std::optional<T> next() {
        if (bytes_.size() - at_ < sizeof(T))
            return std::nullopt;
        const T value = read<T>(bytes_, at_);
        at_ += sizeof(T);
        return value;
    }

    std::span<const std::uint8_t> rest() const { return bytes_.subspan(at_); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<Event> SimulatedPointer::create() {
    // The noEvent fault makes both the keyboard and the mouse constructors fail, since both start
    // here.
    if (world_.eventFault == sim::EventFault::noEvent)
        return std::nullopt;
    return Event{.location = world_.pointer, .timestamp = absoluteTime()};
}

std::optional<Event> SimulatedPointer::createKeyboardEvent(std::uint16_t keyCode, bool keyDown) {
    auto event = create();
    if (!event)
        return std::nullopt;
    event->type = keyDown ? EventType::keyDown : EventType::keyUp;
    event->setIntegerValueField(Event::keyboardEventKeycode, keyCode);
    return event;
}

std::optional<Event> SimulatedPointer::createMouseEvent(EventType type, Point at) {
    auto event = create();
    if (!event)
        return std::nullopt;
    event->type = type;
    event->location = at;
    return event;
}

std::optional<std::vector<std::uint8_t>> SimulatedPointer::createData(const Event& event) {
    if (world_.eventFault == sim::EventFault::noData)
        return std::nullopt;
    const auto& format = world_.eventFault == sim::EventFault::otherDataFormat ? otherDataFormat : dataFormat;
    std::vector<std::uint8_t> out(format.begin(), format.end());
    put(out, static_cast<std::uint32_t>(event.type));
    put(out, std::bit_cast<std::uint64_t>(event.location.x));
    put(out, std::bit_cast<std::uint64_t>(event.location.y));
    put(out, event.timestamp);
    put(out, event.flags);
    // The field count comes before the fields so that the reader knows how many records follow.
    // Each record is 13 bytes: a 4-byte field number, a kind byte (0 for integer, 1 for double)
    // and 8 value bytes.
    put(out, static_cast<std::uint32_t>(event.fields.size()));
    for (const auto& [field, value] : event.fields) {
        put(out, static_cast<std::int32_t>(field));
        const bool integer = std::holds_alternative<std::int64_t>(value);
        put(out, static_cast<std::uint8_t>(integer ? 0 : 1));
        put(out, integer ? static_cast<std::uint64_t>(std::get<std::int64_t>(value))
                         : std::bit_cast<std::uint64_t>(std::get<double>(value)));
    }
    // The trailer, such as a gesture record, goes last without a length, and the reader takes
    // every remaining byte as trailer.
    out.insert(out.end(), event.trailer.begin(), event.trailer.end());
    return out;
}

std::optional<Event> SimulatedPointer::createFromData(std::span<const std::uint8_t> data) {
    // Rejects input under the unreadableData fault, input shorter than the format mark, and any
    // other mark, including otherDataFormat.
    if (world_.eventFault == sim::EventFault::unreadableData || data.size() < dataFormat.size() ||
        !std::equal(dataFormat.begin(), dataFormat.end(), data.begin()))
        return std::nullopt;
    Reader reader(data.subspan(dataFormat.size()));
    const auto type = reader.next<std::uint32_t>();
    const auto x = reader.next<std::uint64_t>();
    const auto y = reader.next<std::uint64_t>();
    const auto timestamp = reader.next<std::uint64_t>();
    const auto flags = reader.next<std::uint64_t>();
    const auto count = reader.next<std::uint32_t>();
    // A header cut short anywhere rejects the whole event.
    if (!type || !x || !y || !timestamp || !flags || !count)
        return std::nullopt;
    Event event{static_cast<EventType>(*type),
                {std::bit_cast<double>(*x), std::bit_cast<double>(*y)},
                *timestamp,
                *flags};
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto field = reader.next<std::int32_t>();
        const auto kind = reader.next<std::uint8_t>();
        const auto bits = reader.next<std::uint64_t>();
        // A record cut short, or a kind other than 0 or 1, rejects the whole event rather than
        // keeping the fields read so far.
        if (!field || !kind || !bits || *kind > 1)
            return std::nullopt;
        if (*kind == 0)
            event.setIntegerValueField(*field, static_cast<std::int64_t>(*bits));
        else
            event.setDoubleValueField(*field, std::bit_cast<double>(*bits));
    }
    const auto rest = reader.rest();
    event.trailer.assign(rest.begin(), rest.end());
    return event;
}

void SimulatedPointer::post(EventTapLocation tap, const Event& event) {
    world_.postedEvents.push_back({tap, event});
    // An event taken by readMouse is not offered to gesture or hot-key reading.
    if (desktop_.readMouse(event))
        return;
    if (tap == EventTapLocation::session)
        desktop_.readGesture(event);
    else
        desktop_.readHotKey(event);
}

std::uint64_t SimulatedPointer::absoluteTime() {
    // Nanoseconds since the epoch of the queue's clock, so timestamps follow simulated time.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(queue_.now().time_since_epoch()).count());
}

double SimulatedPointer::secondsSinceLastEventType(EventSourceStateID, EventType type) {
    const auto last = world_.lastInput.find(type);
    // An event type never seen as input is timed from world_.began.
    const MainQueue::Instant since = last == world_.lastInput.end() ? world_.began : last->second;
    return std::chrono::duration<double>(queue_.now() - since).count();
}

void SimulatedDesktop::input(EventType type) {
    // Feeds secondsSinceLastEventType.
    world_.lastInput[type] = queue_.now();
}

// The window server reads the direction and phase of a swipe from its gesture record, but only of an event
// that says it is a swipe in every field it checks; the finger's direction means the opposite Space while
// the user has turned natural scrolling off.
void SimulatedDesktop::readGesture(const Event& event) {
    const std::span<const std::uint8_t> trailer = event.trailer;
    if (trailer.size() < gestureHeader.size() + gestureSize ||
        !std::equal(gestureHeader.begin(), gestureHeader.end(), trailer.begin()))
        return;
    const auto record = trailer.subspan(gestureHeader.size(), gestureSize);
    // The phase is the top byte of the little-endian word at offset 36 of the record: the word
    // 0x04000000 gives phase 4.
    const std::uint32_t phase = read<std::uint32_t>(record, 36) >> 24;
    const auto fieldIs = [&event](int field, std::int64_t value) {
        return event.integerValueField(field) == value;
    };
    // The event type, the HID type and both phase fields must all agree with what is expected and
    // with the record, or the event is ignored.
    if (!fieldIs(eventTypeField, gestureEventType) || !fieldIs(hidTypeField, swipeHidType) ||
        !fieldIs(phaseField, phase) || !fieldIs(secondPhaseField, phase))
        return;
    // The sign of the int32 at offset 64 gives the finger's direction: a negative value counts as
    // right.
    const bool fingerRight = read<std::int32_t>(record, 64) < 0;
    if (phase == 1)
        world_.swipeBegan = true;
    // Only a phase 4 that follows a phase 1 steps. exchange clears swipeBegan, so one begin gives
    // at most one step. swipesIgnored drops the step but still uses up the begin.
    if (phase != 4 || !std::exchange(world_.swipeBegan, false) || world_.swipesIgnored)
        return;
    const auto natural = copyValue("com.apple.swipescrolldirection", PreferencesApplication::any,
                                   PreferencesUser::current, PreferencesHost::any);
    // Only when the preference exists and equals 0 does the direction flip, so a finger moving
    // right steps left. An absent preference or any other value keeps the finger's direction.
    const bool right = natural && natural->integer() == 0 ? !fingerRight : fingerRight;
    // No step is taken when the pointer is over no display.
    if (const sim::Display* under = world_.displayAt(world_.pointer))
        scheduleStep(under->number, right, true);
}

// As the system's own shortcuts do, the step goes to the display under the pointer, whichever display has
// the menu bar.
bool SimulatedDesktop::readHotKey(const Event& event) {
    if (event.type != EventType::keyDown)
        return false;
    const auto keyCode = event.integerValueField(Event::keyboardEventKeycode);
    for (const int hotKey : {moveLeftHotKey, moveRightHotKey}) {
        const auto key = world_.symbolicHotKeys.find(hotKey);
        // The key code and the exact modifier flags must both match. The first hot key that
        // matches wins, and a match returns true even when no display is under the pointer.
        if (key == world_.symbolicHotKeys.end() || keyCode != key->second.keyCode ||
            event.flags != key->second.modifiers)
            continue;
        if (const sim::Display* under = world_.displayAt(world_.pointer))
            scheduleStep(under->number, hotKey == moveRightHotKey, false);
        return true;
    }
    return false;
}

void SimulatedDesktop::scheduleStep(DisplayId number, bool right, bool bySwipe) {
    queue_.after(world_.spaceChangeDelay, lifetime_.guarded([this, number, right, bySwipe] {
        // A bounce follows only a swipe step that actually moved. Each bounce uses up one of
        // world_.bounces and steps back the other way after bounceAfter. With bounces set to 2,
        // two swipes each bounce back and a third does not.
        if (!step(number, right) || !bySwipe || world_.bounces == 0)
            return;
        --world_.bounces;
        queue_.after(world_.bounceAfter, lifetime_.guarded([this, number, right] { step(number, !right); }));
    }));
}

// Moves the display's current Space one place in its list, counting full-screen Spaces too. It
// fails at either end or when current is not in the list, and spaceChanged runs only when the
// Space actually moves.
bool SimulatedDesktop::step(DisplayId number, bool right) {
    sim::Display* shown = world_.display(number);
    if (!shown)
        return false;
    sim::SpaceList& list = world_.listOf(*shown);
    const auto at = std::ranges::find(list.spaces, list.current, &sim::Space::id);
    if (at == list.spaces.end())
        return false;
    if (right ? std::next(at) == list.spaces.end() : at == list.spaces.begin())
        return false;
    list.current = (right ? std::next(at) : std::prev(at))->id;
    spaceChanged();
    return true;
}

// Makes the next count successful swipe steps bounce back after the given delay.
void SimulatedDesktop::bounceBack(int count, MainQueue::Duration after) {
    world_.bounces = count;
    world_.bounceAfter = after;
}

void SimulatedDesktop::setSymbolicHotKey(int hotKey, std::optional<SymbolicHotKey> key) {
    // nullopt removes the shortcut, so readHotKey no longer matches it.
    if (key)
        world_.symbolicHotKeys[hotKey] = *key;
    else
        world_.symbolicHotKeys.erase(hotKey);
}

// A window made key, or the window gaining key status in a switch, becomes its process's key window when
// the process owns it.
void SimulatedDesktop::takeKeyWindowChange(std::int32_t pid, WindowId window, KeyWindowChange change) {
    // Resigning key leaves the recorded key window unchanged.
    if (change == KeyWindowChange::resignKey)
        return;
    const sim::Window* named = world_.window(window);
    if (!named || named->pid != pid)
        return;
    setFocusedWindow(world_.apps.at(pid), named->number);
    followKeyWindow(pid);
}

// Throws for an unknown window or owner. Otherwise it raises the window, makes it its
// application's focused window, and then lets followKeyWindow react.
void SimulatedDesktop::orderFront(WindowId number) {
    const sim::Window& ordered = world_.windowOrThrow(number);
    raise(number);
    setFocusedWindow(world_.appOrThrow(ordered.pid), number);
    followKeyWindow(ordered.pid);
}

std::optional<WindowId> SimulatedDesktop::keyWindow(std::int32_t pid) const {
    const sim::Application* found = world_.app(pid);
    // An unknown pid throws, because nullopt already means the application has no key window.
    if (!found)
        throw std::invalid_argument("no application " + std::to_string(pid));
    return found->focusedWindow;
}

} // namespace quillmere
