/*
 * Keeps the pressed mouse buttons as a 32-bit mask, bit n for button n from 0 to 31, e.g. button 3
 * is 0x8; other numbers throw.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <stdexcept>
#include <string>

namespace quillmere {

namespace {

std::uint32_t bit(int button) {
    if (button < 0 || button > 31)
        throw std::invalid_argument("no mouse button " + std::to_string(button));
    return std::uint32_t{1} << button;
}

} // namespace

void SimulatedDesktop::pressButton(int button) {
    world_.pressedButtons |= bit(button);
}

void SimulatedDesktop::releaseButton(int button) {
    world_.pressedButtons &= ~bit(button);
}

} // namespace quillmere
