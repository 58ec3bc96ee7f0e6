/*
 * Tests X11Panels against a live X server: each panel is made over the fixture's connection, found
 * as the child it adds to the root, and its window is then checked by reading back attributes,
 * geometry, shape regions, stacking order, the opacity property and screen pixels with plain XCB
 * requests. RedDrawings picks what a panel draws from the dynamic type of its view: an opaque
 * outline, a half-transparent outline, a framed picture, or nothing. Some tests claim the screen's
 * compositing manager selection to switch panels into their composited behaviour and give it up
 * again before they end. A derived fixture adds a second client owning a plain window that records
 * the button presses sent to it, and a third client whose XTest input plays the user's clicks.
 */
#include "X11Session.h"
#include "platform/x11/DrawablePixels.h"
#include "platform/x11/PanelWindowGeometry.h"
#include "platform/x11/TopLevelWindow.h"
#include "platform/x11/X11Panels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/shape.h>
#include <xcb/xtest.h>

namespace quillmere {
namespace {

// Empty view types that act only as tags: RedDrawings tells them apart by dynamic_cast, drawing an
// opaque red outline for Outlined, one at half alpha for HalfOutlined and none for Unoutlined.
struct Outlined final : PanelView {};
struct HalfOutlined final : PanelView {};
struct Unoutlined final : PanelView {};

// The only tag for which RedDrawings returns a picture.
struct Pictured final : PanelView {};

// A red frame 4 pixels wide around a fill of 30% blue, with a green square of 10 pixels in the middle.
Image framedPicture(int width, int height) {
    // The pixel buffer starts empty and is filled row by row, four RGBA bytes appended per pixel
    // in x order, so it ends with width * height * 4 bytes.
    Image picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Within 4 pixels of any side; this test comes first in the choice below, so the frame
            // wins over the middle where they meet.
            const bool edge = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            // For a 300 by 200 picture the middle covers x from 146 through 154 and y from 96
            // through 104, around the centre 150, 100.
            const bool middle = std::abs(x - width / 2) < 5 && std::abs(y - height / 2) < 5;
            // The fill's alpha of 77 is about 30% of 255; the composited test reads this same 77
            // back from the window.
            const std::array<std::uint8_t, 4> pixel = edge     ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                      : middle ? std::array<std::uint8_t, 4>{0, 255, 0, 255}
                                                               : std::array<std::uint8_t, 4>{0, 0, 255, 77};
            picture.rgba.insert(picture.rgba.end(), pixel.begin(), pixel.end());
        }
    return picture;
}

class RedDrawings final : public PanelDrawings {
  public:
    // Both outlines are 4 pixels wide, the width shapedAsOutline passes to outlineRectangles.
    std::optional<PanelOutline> outline(const PanelView& view) const override {
        if (dynamic_cast<const Outlined*>(&view))
            return PanelOutline{{1, 0, 0, 1}, 4};
        if (dynamic_cast<const HalfOutlined*>(&view))
            return PanelOutline{{1, 0, 0, 0.5}, 4};
        return std::nullopt;
    }
    std::optional<Image> picture(const PanelView& view, int width, int height) const override {
        // Views other than Pictured, and sizes with no pixels, get no picture, so an empty or
        // collapsed frame never reaches framedPicture.
        if (!dynamic_cast<const Pictured*>(&view) || width <= 0 || height <= 0)
            return std::nullopt;
        return framedPicture(width, height);
    }
};

// Compares a rectangle read from the server with an expected PixelRect field by field, so shape
// results can be matched against outlineRectangles and opaqueRectangles.
bool operator==(const xcb_rectangle_t& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Panels over our connection; the window under a panel is a second client's, which counts the presses it
// is sent, and the user's hand is a third client's XTest input.
class X11PanelsTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        // The registrar is built after the base SetUp so the connection exists; declared after
        // drawings, it is also destroyed before the drawings it was given.
        panels.emplace(*connection, drawings);
    }

    // The root's children in the server's stacking order, bottom first, so the last one is the
    // topmost; empty when the query fails.
    std::vector<XWindow> rootChildren() {
        const auto tree =
            connection->reply(xcb_query_tree_reply, xcb_query_tree(connection->raw(), connection->root()));
        if (!tree)
            return {};
        const XWindow* children = xcb_query_tree_children(tree.value().get());
        return {children, children + xcb_query_tree_children_length(tree.value().get())};
    }

    // A panel of the view placed there, and its window: the one child of the root that it added.
    std::pair<std::unique_ptr<Panel>, XWindow> panelOf(std::shared_ptr<const PanelView> view, const PixelRect& at,
                                                        Color background = Color::clear()) {
        // The snapshot lets the panel's window be told apart from windows that already existed; if
        // no new child shows up the result is 0, which every test asserts against.
        const std::vector<XWindow> before = rootChildren();
        auto panel =
            panels->makePanel({.background = background, .ignoresMouseEvents = true, .hasShadow = false});
        panel->setContent(std::move(view));
        place(*panel, at);
        XWindow window = 0;
        for (const XWindow child : rootChildren())
            if (std::ranges::find(before, child) == before.end())
                window = child;
        return {std::move(panel), window};
    }

    std::pair<std::unique_ptr<Panel>, XWindow> outlinedPanel(const PixelRect& at) {
        return panelOf(std::make_shared<Outlined>(), at);
    }

    // Takes the screen's compositing manager selection, as a compositing manager does when it starts.
    XWindow startCompositor() {
        // A 1 by 1 input-only window is enough to own a selection; sync makes sure the server has
        // recorded the owner before the test goes on.
        const XWindow owner = xcb_generate_id(connection->raw());
        xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, owner, connection->root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const XAtom selection =
            connection->intern("_NET_WM_CM_S" + std::to_string(connection->screenNumber()));
        xcb_set_selection_owner(connection->raw(), owner, selection, XCB_CURRENT_TIME);
        connection->sync();
        return owner;
    }

    // Destroying the owning window also ends its ownership of the selection, so panels see the
    // compositing manager go away.
    void stopCompositor(XWindow owner) {
        xcb_destroy_window(connection->raw(), owner);
        connection->sync();
    }

    int depthOf(XWindow window) {
        const auto read =
            connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), window));
        // 0 stands for a window whose geometry could not be read.
        return read ? read.value()->depth : 0;
    }

    // The colour the screen shows at a point of the root.
    std::optional<std::array<std::uint8_t, 3>> shownAt(int x, int y) {
        // Reads a single pixel of the root in the root visual and keeps its red, green and blue
        // bytes, dropping alpha.
        const auto pixels =
            drawablePixels(*connection, connection->root(), connection->screen().root_visual, {x, y, 1, 1});
        if (!pixels)
            return std::nullopt;
        return std::array<std::uint8_t, 3>{pixels.value().rgba[0], pixels.value().rgba[1], pixels.value().rgba[2]};
    }

    // Converts the pixel rectangle into the Rect that setFrame takes.
    static void place(Panel& panel, const PixelRect& at) {
        panel.setFrame(Rect(at.x, at.y, at.width, at.height));
    }

    bool viewable(XWindow window) {
        const auto attributes = connection->reply(xcb_get_window_attributes_reply,
                                                  xcb_get_window_attributes(connection->raw(), window));
        // A failed query, for instance on a destroyed window, counts as not viewable.
        return attributes && attributes.value()->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::optional<PixelRect> geometry(XWindow window) {
        const auto read =
            connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), window));
        if (!read)
            return std::nullopt;
        return PixelRect{read.value()->x, read.value()->y, read.value()->width, read.value()->height};
    }

    // An empty result also stands for a failed query; for the input kind an empty list means the
    // window has no input region, so clicks fall through it.
    std::vector<xcb_rectangle_t> shape(XWindow window, xcb_shape_kind_t kind) {
        const auto read = connection->reply(xcb_shape_get_rectangles_reply,
                                            xcb_shape_get_rectangles(connection->raw(), window, kind));
        if (!read)
            return {};
        const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(read.value().get());
        return {rectangles, rectangles + xcb_shape_get_rectangles_rectangles_length(read.value().get())};
    }

    // The bounding shape is exactly the outline of the size, in whatever order the server keeps it.
    bool shapedAsOutline(XWindow window, int width, int height) {
        // The rectangles are compared as a multiset: the same count, and each expected part found
        // exactly once, which allows any order.
        const std::vector<xcb_rectangle_t> shaped = shape(window, XCB_SHAPE_SK_BOUNDING);
        const std::vector<PixelRect> expected = outlineRectangles(width, height, 4);
        return shaped.size() == expected.size() && std::ranges::all_of(expected, [&](const PixelRect& part) {
                   return std::ranges::count_if(shaped,
                                                [&](const xcb_rectangle_t& r) { return r == part; }) == 1;
               });
    }

    RedDrawings drawings;
    std::optional<X11Panels> panels;
};

TEST_F(X11PanelsTests, AnOutlinedPanelIsAnUnmanagedWindowShapedAsAFrameThatMovesWithItsFrame) {
    const PixelRect first{100, 50, 300, 200};
    auto [panel, window] = outlinedPanel(first);
    ASSERT_NE(window, 0u) << "the panel added no window";
    panel->orderFrontRegardless();
    ASSERT_TRUE(waitFor([&] { return viewable(window); })) << "the panel was not shown";

    const auto attributes = connection->reply(xcb_get_window_attributes_reply,
                                              xcb_get_window_attributes(connection->raw(), window));
    ASSERT_TRUE(attributes);
    // Override-redirect keeps the window manager from reparenting, moving or decorating the panel.
    EXPECT_TRUE(attributes.value()->override_redirect) << "the window manager would manage the panel";
    EXPECT_EQ(geometry(window), first);
    EXPECT_TRUE(shapedAsOutline(window, first.width, first.height));
    EXPECT_TRUE(shape(window, XCB_SHAPE_SK_INPUT).empty()) << "the panel takes input";
    // rootChildren lists bottom first, so the last entry is the topmost window.
    EXPECT_EQ(rootChildren().back(), window) << "in front of every other window";

    const PixelRect moved{640, 300, 420, 260};
    place(*panel, moved);
    EXPECT_TRUE(waitFor([&] { return geometry(window) == moved; })) << "the panel did not follow its frame";
    EXPECT_TRUE(shapedAsOutline(window, moved.width, moved.height));
    // _NET_CLIENT_LIST is the window manager's list of the windows it manages; an
    // override-redirect panel must not appear in it.
    const auto listed = connection->property(connection->root(), connection->atom(X11Atom::netClientList));
    ASSERT_TRUE(listed);
    EXPECT_EQ(std::ranges::count(listed->cardinals(), window), 0) << "the window manager lists the panel";

    panel->orderOut();
    EXPECT_TRUE(waitFor([&] { return !viewable(window); })) << "the panel was not taken off screen";
    panel.reset();
    EXPECT_TRUE(waitUntilGone(window)) << "the panel's window outlived it";
}

// A panel of a view that is not drawn as an outline (the shade's background, an overlay) stays off screen,
// and its alpha animations still complete.
TEST_F(X11PanelsTests, APanelOfAViewNotDrawnStaysOffScreenAndItsFadesComplete) {
    auto [panel, window] = outlinedPanel({100, 50, 300, 200});
    ASSERT_NE(window, 0u);
    panel->setContent(std::make_shared<Unoutlined>());
    panel->setBackground(Color::black(0.3));
    panel->orderFrontRegardless();
    bool completed = false;
    // The callback is the only sign that the fade finished, since the window is expected never to
    // be shown.
    panel->animateAlpha(0, 0, [&] { completed = true; });
    EXPECT_TRUE(waitFor([&] { return completed; })) << "the fade did not complete";
    // Sync so every request the panel sent has been handled before the map state is read.
    connection->sync();
    EXPECT_FALSE(viewable(window));
}

// Whoever owns the screen's selection is a compositing manager, as one does when it starts.
TEST_F(X11PanelsTests, WithACompositingManagerAlphaTimesTheOutlinesIsTheWindowsOpacity) {
    auto [panel, window] = outlinedPanel({100, 50, 300, 200});
    ASSERT_NE(window, 0u);
    const XAtom opacity = connection->intern("_NET_WM_WINDOW_OPACITY");
    const auto opacityOf = [&]() -> std::optional<std::uint32_t> {
        const auto read = connection->property(window, opacity);
        return read ? read->cardinal() : std::nullopt;
    };
    panel->setAlpha(0.5);
    connection->sync();
    // Without a compositing manager, setAlpha writes no opacity property.
    EXPECT_EQ(opacityOf(), std::nullopt) << "an opacity set without a compositing manager";

    const XWindow owner = startCompositor();
    panel->setContent(std::make_shared<HalfOutlined>());
    connection->sync();
    // The panel's alpha 0.5 times the outline's alpha 0.5 gives 0.25, which scaled to the full
    // 32-bit range is 0x40000000.
    EXPECT_EQ(opacityOf(), 0x40000000u) << "not the panel's alpha times the outline's";
    bool faded = false;
    panel->animateAlpha(1, 0, [&] { faded = true; });
    ASSERT_TRUE(waitFor([&] { return faded; }));
    connection->sync();
    // After the fade to 1, the opacity is 1 times the outline's 0.5, that is 0x80000000.
    EXPECT_EQ(opacityOf(), 0x80000000u) << "the fade did not end at its alpha";
    // Gives up the selection so no later test starts with a compositing manager.
    stopCompositor(owner);
}

// Without a compositing manager a picture shows only its mostly opaque pixels, as they are: the frame and
// the middle of a drop preview, with the windows below seen through its faint fill.
TEST_F(X11PanelsTests, APictureWithoutACompositingManagerIsShapedToItsOpaquePixels) {
    const PixelRect at{100, 50, 300, 200};
    auto [panel, window] = panelOf(std::make_shared<Pictured>(), at);
    ASSERT_NE(window, 0u);
    panel->orderFrontRegardless();
    ASSERT_TRUE(waitFor([&] { return viewable(window); })) << "the picture was not shown";

    const std::vector<xcb_rectangle_t> shaped = shape(window, XCB_SHAPE_SK_BOUNDING);
    // Unlike shapedAsOutline, ranges::equal needs the server's rectangles in the same order as
    // opaqueRectangles yields them.
    const std::vector<PixelRect> expected = opaqueRectangles(framedPicture(at.width, at.height));
    EXPECT_TRUE(std::ranges::equal(shaped, expected, [](const xcb_rectangle_t& a, const PixelRect& b) {
        return a == b;
    })) << "not shaped to the opaque pixels";
    EXPECT_TRUE(shape(window, XCB_SHAPE_SK_INPUT).empty()) << "the panel takes input";
    // A third of the way in lands in the faint fill (100, 66 within the panel), which is left out
    // of the shape, so this reads what lies below and is compared again once the panel is gone.
    const auto root = shownAt(at.x + at.width / 3, at.y + at.height / 3);
    // One pixel in from the corner lies inside the 4-pixel frame.
    EXPECT_EQ(shownAt(at.x + 1, at.y + 1), (std::array<std::uint8_t, 3>{255, 0, 0})) << "the frame";
    EXPECT_EQ(shownAt(at.x + at.width / 2, at.y + at.height / 2), (std::array<std::uint8_t, 3>{0, 255, 0}))
        << "the middle";
    panel->orderOut();
    ASSERT_TRUE(waitFor([&] { return !viewable(window); }));
    EXPECT_EQ(shownAt(at.x + at.width / 3, at.y + at.height / 3), root) << "the faint fill covered the screen";

    // Resized, it is painted again at its new size.
    const PixelRect larger{100, 50, 500, 300};
    place(*panel, larger);
    panel->orderFrontRegardless();
    ASSERT_TRUE(waitFor([&] { return viewable(window) && geometry(window) == larger; }));
    // Two pixels in from the new corner is inside the frame only if the picture was painted again
    // at 500 by 300.
    EXPECT_EQ(shownAt(larger.x + larger.width - 2, larger.y + larger.height - 2),
              (std::array<std::uint8_t, 3>{255, 0, 0}))
        << "the frame of the new size";
}

// With one, the picture and a background of one colour are blended as painted, in a window of a visual
// with alpha; the shade that has no picture shows too.
TEST_F(X11PanelsTests, WithACompositingManagerPicturesAndBackgroundsKeepTheirAlpha) {
    const XWindow owner = startCompositor();
    const PixelRect at{100, 50, 300, 200};
    auto [panel, window] = panelOf(std::make_shared<Pictured>(), at);
    ASSERT_NE(window, 0u);
    panel->orderFrontRegardless();
    ASSERT_TRUE(waitFor([&] { return viewable(window); })) << "the picture was not shown";
    // A depth of 32 means the window was made with a visual that carries alpha.
    EXPECT_EQ(depthOf(window), 32);
    // A single bounding rectangle means the window keeps its plain rectangular shape.
    EXPECT_EQ(shape(window, XCB_SHAPE_SK_BOUNDING).size(), 1u) << "a blended picture needs no shape";
    const auto alphaAt = [&](XWindow drawn, int x, int y) -> int {
        const auto read = connection->reply(
            xcb_get_image_reply, xcb_get_image(connection->raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawn,
                                               static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1,
                                               ~0u));
        if (!read || xcb_get_image_data_length(read.value().get()) < 4)
            return -1;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(read.value().get()), 4);
        // The top byte of the 32-bit pixel, copied in host byte order, is taken as the alpha.
        return static_cast<int>(pixel >> 24);
    };
    EXPECT_EQ(alphaAt(window, 1, 1), 255) << "the frame";
    EXPECT_EQ(alphaAt(window, at.width / 3, at.height / 3), 77) << "the faint fill";

    const PixelRect screen{0, 0, 1280, 800};
    // A null view gives a panel that has only its background: black at 0.4, which is 102 once
    // scaled to 255.
    auto [shade, shadeWindow] = panelOf(nullptr, screen, Color::black(0.4));
    ASSERT_NE(shadeWindow, 0u);
    shade->orderFrontRegardless();
    EXPECT_TRUE(waitFor([&] { return viewable(shadeWindow); })) << "the shade was not shown";
    EXPECT_EQ(alphaAt(shadeWindow, 10, 10), 102);
    stopCompositor(owner);
}

class X11PanelOverWindowTests : public X11PanelsTests {
  protected:
    void SetUp() override {
        X11PanelsTests::SetUp();
        // Separate clients for the simulated user and for the window's owner, so the owner
        // receives only the presses sent to its own window.
        hand = X11Connection::open(queue);
        owner = X11Connection::open(queue);
        ASSERT_TRUE(hand && owner);
        below = xcb_generate_id(owner->raw());
        // The values must follow the bit order of the value mask: the background pixel before the
        // event mask.
        const std::uint32_t values[] = {owner->screen().white_pixel,
                                        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(owner->raw(), XCB_COPY_FROM_PARENT, below, owner->root(), 0, 0, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, owner->screen().root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(owner->raw(), below);
        owner->flush();
        bool mapped = false;
        owner->listen([&, window = below](const xcb_generic_event_t& event) {
            if (event.response_type == XCB_MAP_NOTIFY)
                mapped = true;
            // The cast's fields are read only after the type is checked as a button press.
            const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
            if (event.response_type == XCB_BUTTON_PRESS && press.event == window)
                presses.push_back({double(press.root_x), double(press.root_y)});
        });
        ASSERT_TRUE(waitFor([&] { return mapped; })) << "the window was not mapped";
        // The window's origin is translated to root coordinates, since a window manager may have
        // placed or reparented it away from 0, 0.
        const auto origin = owner->reply(xcb_translate_coordinates_reply,
                                         xcb_translate_coordinates(owner->raw(), below, owner->root(), 0, 0));
        ASSERT_TRUE(origin);
        inside = {origin.value()->dst_x, origin.value()->dst_y, 400, 300};
    }

    void click(Point at) {
        // The pointer is moved to absolute root coordinates, then button 1 is pressed and released
        // there.
        xcb_test_fake_input(hand->raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, hand->root(),
                            static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), 0);
        xcb_test_fake_input(hand->raw(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(hand->raw(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        hand->flush();
    }

    std::unique_ptr<X11Connection> hand, owner;
    XWindow below = 0;
    // The window's area on the root.
    PixelRect inside;
    std::vector<Point> presses;
};

TEST_F(X11PanelOverWindowTests, APanelOrderedAboveAWindowSitsJustAboveItsFrameAndClicksGoThrough) {
    // The panel starts 50 pixels inside the window, so its whole outline lies over it.
    const PixelRect over{inside.x + 50, inside.y + 50, 200, 150};
    auto [panel, window] = outlinedPanel(over);
    ASSERT_NE(window, 0u);
    panel->order(WindowOrderingMode::above, below);
    ASSERT_TRUE(waitFor([&] { return viewable(window); })) << "the panel was not shown";

    const std::vector<XWindow> stack = rootChildren();
    // The root child that holds the window, which is the window itself or the frame a window
    // manager put it in.
    const auto holder = topLevelWindow(*connection, below);
    ASSERT_TRUE(holder);
    const auto frame = std::ranges::find(stack, holder.value());
    ASSERT_NE(frame, stack.end());
    ASSERT_NE(std::next(frame), stack.end());
    // Being the next child up means the panel sits directly above the frame, with nothing stacked
    // between them.
    EXPECT_EQ(*std::next(frame), window) << "the panel is not just above the window's frame";

    // A point on the panel's left edge.
    const Point onBorder{double(over.x + 1), double(over.y + over.height / 2)};
    click(onBorder);
    // Exactly one press must arrive at that root point, which rules out a lost or duplicated
    // click.
    EXPECT_TRUE(waitFor([&] { return std::ranges::count(presses, onBorder) == 1; }))
        << "the click on the border did not reach the window below";
}

} // namespace
} // namespace quillmere
