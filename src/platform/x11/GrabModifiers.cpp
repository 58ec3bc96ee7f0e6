#include "platform/x11/GrabModifiers.h"

#include <algorithm>
#include <array>
#include <utility>
#include <xcb/xcb.h>

namespace quillmere {

namespace {

// Carbon modifier bits and the X modifier of the same key.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 4> carbonToX{{
    {0x0100, XCB_MOD_MASK_4},       // command: Super
    {0x0200, XCB_MOD_MASK_SHIFT},   // shift
    {0x0800, XCB_MOD_MASK_1},       // option: Alt
    {0x1000, XCB_MOD_MASK_CONTROL}, // control
}};

constexpr std::uint16_t everyModifier = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                        XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                        XCB_MOD_MASK_5;

} // namespace

std::uint16_t xModifiers(std::uint32_t carbonModifiers) {
    std::uint16_t mask = 0;
    for (const auto& [carbon, x] : carbonToX)
        if ((carbonModifiers & carbon) != 0)
            mask |= x;
    return mask;
}

std::vector<std::uint16_t> withEveryLock(std::uint16_t modifiers, std::uint16_t locks) {
    const std::uint16_t free = locks & ~modifiers;
    std::vector<std::uint16_t> combinations;
    // Every subset of the free lock bits, counted down from all of them to none.
    for (std::uint16_t subset = free;; subset = (subset - 1) & free) {
        combinations.push_back(modifiers | subset);
        if (subset == 0)
            break;
    }
    std::ranges::sort(combinations);
    return combinations;
}

std::uint16_t chordModifiers(std::uint16_t state, std::uint16_t locks) {
    return state & everyModifier & ~locks;
}

std::uint16_t modifierOfKeys(std::span<const std::uint8_t> mapping, std::size_t keysPerModifier,
                             std::span<const std::uint8_t> keys) {
    for (std::size_t index = 0; index < mapping.size(); ++index) {
        const std::uint8_t key = mapping[index];
        if (key != 0 && std::ranges::find(keys, key) != keys.end() && index / keysPerModifier < 8)
            return static_cast<std::uint16_t>(1u << (index / keysPerModifier));
    }
    return 0;
}

} // namespace quillmere
