/*
 * Checks windowsAbove, which for a child of the root lists the rectangles that mapped, drawing
 * windows stacked above it cover. Each test makes override-redirect windows straight on the root,
 * so creation order is stacking order and the window manager moves none of them. A bordered window
 * covers its border too, a shaped one covers only its shape, and input-only or unmapped windows
 * cover nothing. A managed client sits inside the window manager's frame, so it is no child of the
 * root and reads as X11Error::gone.
 */
#include "X11Session.h"
#include "platform/x11/TopLevelWindow.h"
#include "platform/x11/WindowsAbove.h"

#include <xcb/shape.h>

namespace quillmere {
namespace {

// Windows of our own straight on the root: each made later is stacked above the ones before, and the
// window manager leaves them where they are (override-redirect).
class WindowsAboveTests : public X11Session {
  protected:
    void TearDown() override {
        // Every window made, mapped or not, is destroyed; the flush sends the requests before the
        // next test.
        for (const XWindow window : made_)
            xcb_destroy_window(connection->raw(), window);
        connection->flush();
    }

    // The window is left unmapped, so it takes a place in the stack but covers nothing until shown
    // maps it.
    XWindow made(const PixelRect& at, int border, std::uint16_t kind = XCB_WINDOW_CLASS_INPUT_OUTPUT) {
        const XWindow window = xcb_generate_id(connection->raw());
        // The value list for XCB_CW_OVERRIDE_REDIRECT, a single word.
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, window, connection->root(),
                          static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                          static_cast<std::uint16_t>(at.width), static_cast<std::uint16_t>(at.height),
                          static_cast<std::uint16_t>(border), kind, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        made_.push_back(window);
        return window;
    }

    XWindow shown(const PixelRect& at, int border, std::uint16_t kind = XCB_WINDOW_CLASS_INPUT_OUTPUT) {
        const XWindow window = made(at, border, kind);
        xcb_map_window(connection->raw(), window);
        return window;
    }

  private:
    std::vector<XWindow> made_;
};

TEST_F(WindowsAboveTests, WindowsShownAboveCoverWithTheirBorderOrTheirShape) {
    const XWindow below = shown({0, 0, 400, 300}, 0);
    shown({10, 20, 30, 40}, 5);
    // An outline, as the focus border is: only its edges cover what lies below.
    const XWindow outline = shown({200, 100, 50, 50}, 0);
    // In the window's own coordinates: rows 0 to 4 and rows 45 to 49 of a 50 by 50 window. Setting
    // the bounding shape to these leaves the middle uncovered.
    const xcb_rectangle_t edges[] = {{0, 0, 50, 5}, {0, 45, 50, 5}};
    xcb_shape_rectangles(connection->raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_YX_BANDED, outline, 0, 0, 2, edges);
    // Neither one that draws nothing nor one not shown covers anything.
    shown({0, 0, 1280, 800}, 0, XCB_WINDOW_CLASS_INPUT_ONLY);
    const XWindow hidden = made({0, 0, 1280, 800}, 0);

    // For the window at 10,20 of 30 by 40 with a border of 5 the covered rectangle is 10,20 and 40
    // by 50, each side grown by two borders. The outline's edges are offset by its origin 200,100.
    const auto above = windowsAbove(*connection, below);
    ASSERT_TRUE(above);
    EXPECT_EQ(above.value(),
              (std::vector<PixelRect>{{10, 20, 40, 50}, {200, 100, 50, 5}, {200, 145, 50, 5}}));

    // A window with nothing above it still succeeds, with an empty list.
    const auto top = windowsAbove(*connection, hidden);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top.value().empty()) << "nothing is above the topmost window";
}

TEST_F(WindowsAboveTests, AClientInTheWindowManagersFrameIsNoChildOfTheRoot) {
    TestClient client({"--title", "framed"});
    // A managed client is framed once its top-level window is no longer the window itself.
    ASSERT_TRUE(waitFor([&] {
        const auto top = topLevelWindow(*connection, client.window());
        return top && top.value() != client.window();
    })) << "the window manager never framed the window";
    const auto inside = windowsAbove(*connection, client.window());
    // Asking about the client's own window fails, as that window is not a child of the root.
    ASSERT_FALSE(inside);
    EXPECT_EQ(inside.error(), X11Error::gone);
}

} // namespace
} // namespace quillmere
