#include "platform/x11/X11Element.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The window list's numbers are taken for elements (gathering windows writes to AXElement(number)), so a
// window's element must be its id itself; the other kinds must never be taken for a window.
TEST(X11ElementTests, AWindowsElementIsItsIdAndEveryKindComesBackFromItsElement) {
    EXPECT_EQ((X11Element{X11Element::Kind::window, 0x3a00007}.element()), AXElement(0x3a00007));
    using Kind = X11Element::Kind;
    for (const Kind kind : {Kind::window, Kind::application, Kind::systemWide, Kind::closeButton})
        for (const std::uint32_t number : {0u, 1u, 0x3a00007u, 0xffffffffu}) {
            const X11Element unpacked = X11Element::of(X11Element{kind, number}.element());
            EXPECT_EQ(unpacked.kind, kind) << number;
            EXPECT_EQ(unpacked.number, number) << static_cast<int>(kind);
        }
}

} // namespace
} // namespace quillmere
