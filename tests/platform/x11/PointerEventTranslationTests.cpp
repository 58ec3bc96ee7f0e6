/*
 * Checks the pure helpers that turn an X pointer event into the Mac's terms. macFlags maps each X
 * modifier bit in the state to a Mac flag, and Super gives both command and fn. buttonEventTypes
 * gives down and up types for buttons 1 and 3 and none for the other buttons tried. motionType
 * picks a drag type from the buttons held in the state, or a plain move when none is held.
 */
#include "platform/x11/PointerEventTranslation.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(PointerEventTranslation, ModifiersBecomeTheMacsFlagsAndSuperIsAlsoTheGesturesFn) {
    // The expected flags are written out as numbers here, so a wrong constant in the code under
    // test cannot match itself and pass.
    constexpr EventFlags shift = 0x20000, control = 0x40000, option = 0x80000, command = 0x100000,
                         fn = 0x800000;
    const struct {
        std::uint16_t state;
        EventFlags flags;
    } cases[] = {
        {0, 0},
        {XCB_MOD_MASK_SHIFT, shift},
        {XCB_MOD_MASK_CONTROL, control},
        {XCB_MOD_MASK_1, option},
        {XCB_MOD_MASK_4, command | fn},
        {XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT, command | fn | shift},
        // The locks, AltGr and the buttons held are no modifiers of the Mac's.
        {XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_5 | XCB_BUTTON_MASK_1, 0},
    };
    for (const auto& [state, flags] : cases)
        EXPECT_EQ(macFlags(state), flags) << "state " << state;
}

TEST(PointerEventTranslation, ButtonsAndMotionAreTheLeftAndRightButtonsEvents) {
    EXPECT_EQ(buttonEventTypes(1)->down, EventType::leftMouseDown);
    EXPECT_EQ(buttonEventTypes(3)->up, EventType::rightMouseUp);
    // Buttons 2, 4, 5 and 8 have no event type of their own, so each gives an empty optional.
    for (const std::uint8_t unnamed : {2, 4, 5, 8})
        EXPECT_FALSE(buttonEventTypes(unnamed)) << "button " << int(unnamed);
    EXPECT_EQ(motionType(0), EventType::mouseMoved);
    // A modifier with no button mask leaves the motion a plain move.
    EXPECT_EQ(motionType(XCB_MOD_MASK_4), EventType::mouseMoved);
    EXPECT_EQ(motionType(XCB_BUTTON_MASK_3), EventType::rightMouseDragged);
    // With buttons 1 and 3 both held, the left drag is chosen over the right one.
    EXPECT_EQ(motionType(XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3), EventType::leftMouseDragged);
}

} // namespace
} // namespace quillmere
