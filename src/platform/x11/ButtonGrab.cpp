/*
 * Sets up and removes passive button grabs on the root window. The constructor adds the modifier
 * that numLockModifier reports to Caps Lock in locks_. It then grabs every button with every
 * modifier under every lock combination. The destructor runs the same three loops to ungrab those
 * combinations. covers reads an event's state through chordModifiers with the same locks_ before
 * comparing it.
 */
#include "platform/x11/ButtonGrab.h"

#include "platform/Log.h"
#include "platform/x11/GrabModifiers.h"
#include "platform/x11/NumLock.h"

#include <algorithm>
#include <memory>

namespace quillmere {

namespace {

// Motion is grabbed as well, so pointer movement during a grabbed press also comes to this client.
constexpr std::uint16_t grabbedEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

struct KeySymbolsFree {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

} // namespace

ButtonGrab::ButtonGrab(X11Connection& connection, std::vector<std::uint8_t> buttons,
                       std::vector<std::uint16_t> modifiers)
    : connection_(connection), buttons_(std::move(buttons)), modifiers_(std::move(modifiers)) {
    // The key symbol table is needed only to find Num Lock, and the unique_ptr frees it when the
    // constructor returns.
    const std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols(xcb_key_symbols_alloc(connection_.raw()));
    locks_ |= numLockModifier(connection_, symbols.get());
    // All grab requests are sent before any is checked, so the waits for the server's answers
    // overlap instead of coming one per request.
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint8_t button : buttons_)
        for (const std::uint16_t modifier : modifiers_)
            for (const std::uint16_t combination : withEveryLock(modifier, locks_))
                cookies.push_back(xcb_grab_button_checked(connection_.raw(), 0, connection_.root(), grabbedEvents,
                                                          XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                                          XCB_NONE, button, combination));
    // A refusal is counted and logged; it does not stop the constructor, and the other grabs stay
    // in place.
    std::size_t refused = 0;
    for (const auto cookie : cookies)
        refused += X11Reply<xcb_generic_error_t>(xcb_request_check(connection_.raw(), cookie)) != nullptr;
    connection_.flush();
    // The clicks another application holds stay its own; the others are still grabbed.
    if (refused > 0)
        log(LogLevel::error, "%zu of %zu button grabs refused: another application holds them", refused,
            cookies.size());
}

ButtonGrab::~ButtonGrab() {
    // locks_ has not changed since construction, so these loops yield the same combinations the
    // constructor grabbed.
    for (const std::uint8_t button : buttons_)
        for (const std::uint16_t modifier : modifiers_)
            for (const std::uint16_t combination : withEveryLock(modifier, locks_))
                xcb_ungrab_button(connection_.raw(), button, connection_.root(), combination);
    connection_.flush();
}

bool ButtonGrab::covers(std::uint8_t button, std::uint16_t state) const {
    // True only when the button is one of those grabbed and the state, read through chordModifiers
    // with locks_, equals one of the grabbed modifiers exactly.
    return std::ranges::count(buttons_, button) > 0 &&
           std::ranges::count(modifiers_, chordModifiers(state, locks_)) > 0;
}

} // namespace quillmere
