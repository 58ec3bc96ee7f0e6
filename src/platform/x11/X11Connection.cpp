/*
 * Wraps one xcb connection so that requests, replies and events all pass through a single object
 * tied to the main queue. open connects, finds the screen and interns the atom table. Every reply
 * goes through reply(), which turns a failure into an X11Error and then calls afterReply to move
 * the events that came with it into queued_. Those events, and whatever later arrives on the
 * descriptor, reach listeners only from dispatchPending, run by the descriptor's handler or by a
 * zero-delay task. checkConnection runs after flushes and dispatch turns and reports a lost
 * connection once.
 */
#include "platform/x11/X11Connection.h"

#include "platform/Log.h"

#include <algorithm>
#include <chrono>

namespace quillmere {

namespace {

// The error codes of the core protocol that mean the named resource no longer exists.
constexpr std::uint8_t badWindow = 3;
constexpr std::uint8_t badDrawable = 9;

// Walks the setup's screens, counting `number` down while advancing, and returns the screen at
// that index. For number 1, the first pass skips screen 0 and number drops to 0, so the second
// pass returns screen 1; an index past the last screen gives null.
const xcb_screen_t* numberedScreen(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screens.rem; --number, xcb_screen_next(&screens))
        if (number == 0)
            return screens.data;
    return nullptr;
}

} // namespace

// xcb_connect hands back a connection object even when it fails, so the error is checked on that
// object, and it is disconnected on failure; once `opened` exists, its destructor disconnects
// instead.
std::unique_ptr<X11Connection> X11Connection::open(MainQueue& queue, const char* display) {
    int number = 0;
    xcb_connection_t* connection = xcb_connect(display, &number);
    const xcb_screen_t* screen =
        xcb_connection_has_error(connection) ? nullptr : numberedScreen(connection, number);
    if (!screen) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Connection> opened(new X11Connection(queue, connection, screen, number, display));
    // Asked all at once: one round trip for the whole table.
    std::array<xcb_intern_atom_cookie_t, x11AtomNames.size()> cookies{};
    // Every request goes out before the first reply is awaited; awaiting each answer in turn would
    // cost one round trip per atom.
    for (std::size_t index = 0; index < x11AtomNames.size(); ++index)
        cookies[index] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(x11AtomNames[index].size()),
                            x11AtomNames[index].data());
    for (std::size_t index = 0; index < x11AtomNames.size(); ++index) {
        const auto answer = opened->reply(xcb_intern_atom_reply, cookies[index]);
        // A missing answer drops the whole connection: returning destroys `opened`, whose
        // destructor unregisters the descriptor and disconnects.
        if (!answer)
            return nullptr;
        opened->atoms_[index] = answer.value()->atom;
    }
    return opened;
}

X11Connection::X11Connection(MainQueue& queue, xcb_connection_t* connection, const xcb_screen_t* screen,
                             int screenNumber, const char* display)
    : queue_(queue), connection_(connection), screen_(screen), screenNumber_(screenNumber) {
    if (display)
        display_ = display;
    // The handler captures `this`, so the destructor removes this source before the object goes
    // away.
    source_ = queue_.addReadable(xcb_get_file_descriptor(connection_), [this] { dispatchPending(); });
}

X11Connection::~X11Connection() {
    if (source_)
        queue_.removeReadable(*source_);
    if (pendingDrain_)
        queue_.cancel(*pendingDrain_);
    xcb_disconnect(connection_);
}

bool X11Connection::connected() const {
    return xcb_connection_has_error(connection_) == 0;
}

XAtom X11Connection::intern(std::string_view name) {
    // The cache is looked at first, so each name costs at most one round trip. A failed answer
    // returns 0 and is not cached, so the next call asks again.
    if (const auto known = interned_.find(std::string(name)); known != interned_.end())
        return known->second;
    const auto answer =
        reply(xcb_intern_atom_reply,
              xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    if (!answer)
        return 0;
    interned_.emplace(name, answer.value()->atom);
    return answer.value()->atom;
}

std::string X11Connection::atomName(XAtom atom) {
    if (atom == 0)
        return {};
    const auto answer = reply(xcb_get_atom_name_reply, xcb_get_atom_name(connection_, atom));
    if (!answer)
        return {};
    const char* name = xcb_get_atom_name_name(answer.value().get());
    return std::string(name, static_cast<std::size_t>(xcb_get_atom_name_name_length(answer.value().get())));
}

X11Result<X11Property> X11Connection::property(XWindow window, XAtom name, std::uint32_t maxItems) {
    return propertyReply(
        xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, maxItems));
}

std::vector<X11Result<X11Property>> X11Connection::properties(std::span<const XWindow> windows, XAtom name,
                                                              std::uint32_t maxItems) {
    return propertyReplies(askProperties(windows, name, maxItems));
}

std::vector<xcb_get_property_cookie_t> X11Connection::askProperties(std::span<const XWindow> windows,
                                                                    XAtom name, std::uint32_t maxItems) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (XWindow window : windows)
        cookies.push_back(
            xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, maxItems));
    return cookies;
}

std::vector<X11Result<X11Property>>
X11Connection::propertyReplies(std::span<const xcb_get_property_cookie_t> asked) {
    std::vector<X11Result<X11Property>> answers;
    answers.reserve(asked.size());
    for (const auto cookie : asked)
        answers.push_back(propertyReply(cookie));
    return answers;
}

X11Result<X11Property> X11Connection::propertyReply(xcb_get_property_cookie_t cookie) {
    const auto answer = reply(xcb_get_property_reply, cookie);
    if (!answer)
        return answer.error();
    xcb_get_property_reply_t* got = answer.value().get();
    // The value is copied out so the result outlives the reply, which is freed when `answer` goes
    // out of scope.
    X11Property read{got->type, got->format, {}};
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(got));
    read.bytes.assign(bytes, bytes + xcb_get_property_value_length(got));
    return read;
}

X11Error X11Connection::replyError(xcb_generic_error_t* error) {
    // A missing reply with no error is how xcb reports a broken connection.
    if (!error)
        return X11Error::disconnected;
    const bool gone = error->error_code == badWindow || error->error_code == badDrawable;
    std::free(error);
    return gone ? X11Error::gone : X11Error::failed;
}

void X11Connection::sendToWindowManager(XWindow window, XAtom type, std::array<std::uint32_t, 5> data) {
    // The substructure masks make the root deliver the message to the client redirecting its
    // children, the window manager, as EWMH asks.
    send(root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window, type,
         data);
}

void X11Connection::sendToClient(XWindow window, XAtom type, std::array<std::uint32_t, 5> data) {
    // An empty mask sends the message to the client that created the window, not to the clients
    // selecting events on it.
    send(window, XCB_EVENT_MASK_NO_EVENT, window, type, data);
}

void X11Connection::send(XWindow destination, std::uint32_t mask, XWindow window, XAtom type,
                         std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::ranges::copy(data, message.data.data32);
    // The event is always 32 bytes on the wire, whatever the structure's size.
    xcb_send_event(connection_, 0, destination, mask, reinterpret_cast<const char*>(&message));
    flush();
}

void X11Connection::flush() {
    xcb_flush(connection_);
    // Writing can read too, so events picked up meanwhile are queued, and a write that failed is
    // reported by checkConnection.
    afterReply();
    checkConnection();
}

void X11Connection::sync() {
    (void)reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection_));
}

void X11Connection::selectInput(XWindow window, std::uint32_t mask) {
    // The window's combined mask, created as 0 on first use. Setting XCB_CW_EVENT_MASK replaces
    // the whole mask, so the union of every caller's bits is sent: with 0x1 selected, asking for
    // 0x4 sends 0x5, while asking for 0x1 again sends nothing.
    std::uint32_t& selected = inputMasks_[window];
    if ((selected | mask) == selected)
        return;
    selected |= mask;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    flush();
}

void X11Connection::forgetInput(XWindow window) {
    inputMasks_.erase(window);
}

X11Connection::ListenerId X11Connection::listen(Listener listener) {
    // Ids start at 1 and only grow, so the ordered map iterates in listening order and a stopped
    // id is never handed out again.
    const ListenerId id = nextListener_++;
    listeners_.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void X11Connection::stopListening(ListenerId id) {
    listeners_.erase(id);
}

void X11Connection::onDisconnect(std::function<void()> handler) {
    disconnectHandler_ = std::move(handler);
    // Checked at once, so a connection that is already lost still reports to a handler set
    // afterwards.
    checkConnection();
}

// A reply (or a flush, which reads while it writes) may have brought events along, which then wait in
// xcb's queue while the descriptor reads as empty: they are taken out and dispatched on the main queue.
void X11Connection::afterReply() {
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_))
        queued_.emplace_back(event);
    drainSoon();
}

void X11Connection::drainSoon() {
    if (queued_.empty() || pendingDrain_)
        return;
    pendingDrain_ = queue_.after(MainQueue::Duration::zero(), [this] {
        pendingDrain_.reset();
        dispatchPending();
    });
}

// Events that a listener's reply brought along were sent before any read after them, so they go first.
void X11Connection::dispatchPending() {
    // The budget is checked before each event, so one slow event can run past it. Anything left in
    // queued_ is rescheduled by afterReply below.
    const MainQueue::Instant until = queue_.now() + dispatchBudget;
    while (queue_.now() < until) {
        if (queued_.empty()) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event)
                break;
            queued_.emplace_back(event);
        }
        // Taken off the deque before listeners run, since their replies may append to queued_; the
        // event is freed when `event` leaves scope.
        const Event event = std::move(queued_.front());
        queued_.pop_front();
        dispatch(*event);
    }
    // Events already read wait in xcb's queue, where the descriptor does not tell of them.
    afterReply();
    checkConnection();
}

bool X11Connection::holdsEvent(const std::function<bool(const xcb_generic_event_t&)>& matches) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        queued_.emplace_back(event);
    // Events taken off the socket here would never be reported by the descriptor again, so a drain
    // is scheduled for them.
    drainSoon();
    return std::ranges::any_of(queued_, [&](const Event& event) { return matches(*event); });
}

void X11Connection::dispatch(const xcb_generic_event_t& event) {
    // Errors of requests nobody waited for (a window that closed before a write reached it) cost nothing.
    if (event.response_type == 0)
        return;
    ++eventsDispatched_;
    // A listener may stop listening, itself or another, while the event goes round.
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> current(listeners_.begin(),
                                                                          listeners_.end());
    ++dispatching_;
    for (const auto& [id, listener] : current)
        if (listeners_.contains(id))
            (*listener)(event);
    --dispatching_;
}

void X11Connection::checkConnection() {
    if (connected())
        return;
    if (source_) {
        // A lost connection's descriptor stays readable for ever.
        queue_.removeReadable(*source_);
        source_.reset();
        log(LogLevel::error, "The connection to the X server is lost");
    }
    // disconnectTold_ limits the handler to one call. With no handler nothing is marked, so a
    // handler set later through onDisconnect is still told.
    if (disconnectTold_ || !disconnectHandler_)
        return;
    disconnectTold_ = true;
    // Posted with no delay rather than called, so the handler runs on its own turn of the main
    // queue, outside the flush or dispatch that found the loss.
    queue_.after(MainQueue::Duration::zero(), disconnectHandler_);
}

} // namespace quillmere
