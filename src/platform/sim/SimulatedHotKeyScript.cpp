/*
 * Scripts keyboard input on the simulated desktop. A key press is first offered as a keyDown
 * event, with its Carbon modifiers turned into event flags, and reaches this application's hot
 * keys only when that reading does not take it. Chords can also be marked as held by other
 * applications, and the current registrations listed.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillmere {

namespace {

// Carbon modifier bits and the event flags the same modifier keys set.
constexpr std::array<std::pair<std::uint32_t, EventFlags>, 4> modifierFlags{{
    {0x1000, 0x40000},  // control
    {0x0800, 0x80000},  // option
    {0x0200, 0x20000},  // shift
    {0x0100, 0x100000}, // command
}};

// Sets the event flag of each listed modifier bit present and drops all other bits, e.g. 0x0900
// gives 0x80000 | 0x100000 = 0x180000.
EventFlags eventFlags(std::uint32_t carbonModifiers) {
    EventFlags flags = 0;
    for (const auto& [carbon, event] : modifierFlags)
        if ((carbonModifiers & carbon) != 0)
            flags |= event;
    return flags;
}

} // namespace

void SimulatedDesktop::pressKey(std::uint32_t keyCode, std::uint32_t modifiers) {
    input(EventType::keyDown);
    Event down{.type = EventType::keyDown, .flags = eventFlags(modifiers)};
    down.setIntegerValueField(Event::keyboardEventKeycode, keyCode);
    // When readHotKey answers true, the chord goes no further.
    if (readHotKey(down))
        return;
    hotKeys_.press({keyCode, modifiers});
}

void SimulatedDesktop::holdHotKey(std::uint32_t keyCode, std::uint32_t modifiers) {
    const sim::HotKeyChord chord{keyCode, modifiers};
    // Refused, so that a chord is never both this application's and another's.
    if (world_.hotKeys.own(chord))
        throw std::invalid_argument("hot key " + std::to_string(keyCode) + " with modifiers " +
                                    std::to_string(modifiers) + " is this application's");
    world_.hotKeys.heldElsewhere.insert(chord);
}

std::vector<sim::RegisteredHotKey> SimulatedDesktop::registeredHotKeys() const {
    std::vector<sim::RegisteredHotKey> result;
    for (const auto& [ref, hotKey] : world_.hotKeys.registered)
        result.push_back(hotKey);
    return result;
}

} // namespace quillmere
