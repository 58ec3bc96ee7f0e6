#include "platform/x11/X11Panels.h"

#include "platform/LifetimeGuard.h"
#include "platform/Log.h"
#include "platform/x11/CompositingManager.h"
#include "platform/x11/PanelWindowGeometry.h"
#include "platform/x11/TopLevelWindow.h"
#include "platform/x11/Visuals.h"
#include "platform/x11/ZPixmapPixels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <xcb/shape.h>

namespace quillmere {

namespace {

// The pixel of the colour in a true-colour visual, whatever its channels' masks; with an alpha mask the
// colour is premultiplied and its alpha put there.
std::uint32_t pixelOf(const Color& color, const xcb_visualtype_t& visual, std::uint32_t alphaMask = 0) {
    const double alpha = alphaMask != 0 ? std::clamp(color.alpha, 0.0, 1.0) : 1.0;
    const auto byte = [](double value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return packedPixel({byte(color.red * alpha), byte(color.green * alpha), byte(color.blue * alpha), byte(alpha)},
                       {.redMask = visual.red_mask, .greenMask = visual.green_mask, .blueMask = visual.blue_mask},
                       alphaMask);
}

// The picture laid over a background of one colour, as a window of that background would show it.
Image overBackground(Image picture, const Color& background) {
    if (background.alpha <= 0)
        return picture;
    const auto under = [&](double value) { return std::clamp(value, 0.0, 1.0) * 255; };
    const double backgroundAlpha = std::clamp(background.alpha, 0.0, 1.0);
    for (std::size_t at = 0; at + 3 < picture.rgba.size(); at += 4) {
        const double alpha = picture.rgba[at + 3] / 255.0;
        const double outAlpha = alpha + backgroundAlpha * (1 - alpha);
        const double colours[] = {background.red, background.green, background.blue};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const double blended =
                picture.rgba[at + channel] * alpha + under(colours[channel]) * backgroundAlpha * (1 - alpha);
            picture.rgba[at + channel] = static_cast<std::uint8_t>(std::lround(blended / outAlpha));
        }
        picture.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(outAlpha * 255));
    }
    return picture;
}

} // namespace

class X11Panel final : public Panel {
  public:
    X11Panel(X11Panels& panels, Color background)
        : panels_(panels), connection_(panels.connection_), background_(background) {}

    ~X11Panel() override { destroyWindow(); }

    X11Panel(const X11Panel&) = delete;
    X11Panel& operator=(const X11Panel&) = delete;

    void setFrame(const Rect& frame) override {
        const PixelRect placed = panelWindowRect(frame);
        if (placed == placed_)
            return;
        const bool resized = placed.width != placed_.width || placed.height != placed_.height;
        placed_ = placed;
        if (window_)
            moveWindow();
        if (resized)
            redraw(false);
        connection_.flush();
    }

    void order(WindowOrderingMode mode, WindowId relativeTo) override {
        if (mode == WindowOrderingMode::out) {
            orderOut();
            return;
        }
        ordering_ = {mode, relativeTo};
        ordered_ = true;
        restack();
        updateMapping();
    }

    void orderFrontRegardless() override { order(WindowOrderingMode::above, 0); }

    void orderOut() override {
        ordered_ = false;
        updateMapping();
    }

    void setAlpha(double alpha) override {
        ++fade_;
        applyAlpha(alpha);
    }

    void animateAlpha(double to, double seconds, std::function<void()> completion) override {
        const auto duration =
            std::chrono::duration_cast<MainQueue::Duration>(std::chrono::duration<double>(seconds));
        const std::uint64_t fade = ++fade_;
        connection_.queue().after(duration,
                                  lifetime_.guarded([this, fade, to, completion = std::move(completion)] {
                                      if (fade == fade_)
                                          applyAlpha(to);
                                      if (completion)
                                          completion();
                                  }));
    }

    void setContent(std::shared_ptr<const PanelView> view) override {
        view_ = std::move(view);
        redraw();
    }

    void setBackground(Color color) override {
        if (std::exchange(background_, color) != color)
            redraw();
    }

  private:
    struct Ordering {
        WindowOrderingMode mode = WindowOrderingMode::above;
        WindowId relativeTo = 0;
    };

    xcb_connection_t* raw() const { return connection_.raw(); }

    // Draws what the panel shows in a window of the visual it needs, made anew when that changes. The
    // opacity is written again only for a new look or a new window: asking whether a compositing manager
    // runs is a round trip, too many for a border that follows a gliding window.
    void redraw(bool newLook = true) {
        const XWindow before = window_;
        const std::optional<PanelOutline> outline = view_ ? panels_.drawings_.outline(*view_) : std::nullopt;
        outlineAlpha_ = outline ? outline->color.alpha : 1;
        if (outline) {
            drawOutline(*outline);
        } else if (view_ || background_.alpha > 0) {
            const auto withAlpha = compositingManagerRuns(connection_) ? alphaVisual(connection_.screen())
                                                                       : std::nullopt;
            if (withAlpha)
                drawBlended(*withAlpha);
            else
                drawOpaque();
        } else {
            drawn_ = false;
        }
        const bool fresh = window_ != before;
        if (fresh || newLook)
            applyOpacity();
        // A window made anew, or shown again, takes its place in the stack first.
        if (fresh || !mapped_)
            restack();
        updateMapping();
    }

    void drawOutline(const PanelOutline& outline) {
        ensureWindow(std::nullopt);
        const xcb_visualtype_t* visual = screenColours();
        const std::uint32_t pixel = visual ? pixelOf(outline.color, *visual) : connection_.screen().black_pixel;
        xcb_change_window_attributes(raw(), window_, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(raw(), 0, window_, 0, 0, 0, 0);
        shapeTo(outlineRectangles(placed_.width, placed_.height,
                                  static_cast<int>(std::lround(outline.lineWidth))));
        drawn_ = true;
    }

    // Through a compositing manager the window shows the picture over the background as painted.
    void drawBlended(const AlphaVisual& visual) {
        ensureWindow(visual);
        std::optional<Image> picture = paint();
        if (picture) {
            drawn_ = putBackground(overBackground(std::move(*picture), background_), *visual.colours,
                                   visual.alphaMask, 32);
        } else {
            const std::uint32_t pixel = pixelOf(background_, *visual.colours, visual.alphaMask);
            xcb_change_window_attributes(raw(), window_, XCB_CW_BACK_PIXEL, &pixel);
            xcb_clear_area(raw(), 0, window_, 0, 0, 0, 0);
            drawn_ = background_.alpha > 0;
        }
        xcb_shape_mask(raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0, XCB_NONE);
    }

    // Without one, only the picture's mostly opaque pixels show, as themselves; a background would cover
    // what lies below whole, so it is left out.
    void drawOpaque() {
        if (background_.alpha > 0)
            panels_.tellWithoutCompositor();
        ensureWindow(std::nullopt);
        const std::optional<Image> picture = paint();
        const xcb_visualtype_t* visual = screenColours();
        drawn_ = picture && visual &&
                 putBackground(*picture, *visual, 0, connection_.screen().root_depth);
        shapeTo(drawn_ ? opaqueRectangles(*picture) : std::vector<PixelRect>{});
    }

    // The colours of the screen's own visual, which windows without alpha have.
    const xcb_visualtype_t* screenColours() const {
        return visualType(connection_.screen(), connection_.screen().root_visual);
    }

    std::optional<Image> paint() const {
        return view_ ? panels_.drawings_.picture(*view_, placed_.width, placed_.height) : std::nullopt;
    }

    // The picture becomes the window's background, which the server draws again whenever it is exposed.
    bool putBackground(const Image& picture, const xcb_visualtype_t& visual, std::uint32_t alphaMask,
                       std::uint8_t depth) {
        const auto format = pixmapFormat(raw(), depth);
        if (!format || format->scanlinePad <= 0)
            return false;
        const int rowBits = picture.width * format->bitsPerPixel;
        const int stride = (rowBits + format->scanlinePad - 1) / format->scanlinePad * format->scanlinePad / 8;
        const std::vector<std::uint8_t> data = zpixmapFromImage(
            picture,
            {.width = picture.width,
             .height = picture.height,
             .stride = stride,
             .bitsPerPixel = format->bitsPerPixel,
             .mostSignificantByteFirst = xcb_get_setup(raw())->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST,
             .redMask = visual.red_mask,
             .greenMask = visual.green_mask,
             .blueMask = visual.blue_mask},
            alphaMask);
        if (data.empty())
            return false;
        const xcb_pixmap_t pixmap = xcb_generate_id(raw());
        xcb_create_pixmap(raw(), depth, pixmap, window_, static_cast<std::uint16_t>(picture.width),
                          static_cast<std::uint16_t>(picture.height));
        const xcb_gcontext_t context = xcb_generate_id(raw());
        xcb_create_gc(raw(), context, pixmap, 0, nullptr);
        // A request may carry only so many bytes, so the rows go in bands that fit.
        constexpr std::size_t requestHeader = 24;
        const std::size_t largest = std::size_t{xcb_get_maximum_request_length(raw())} * 4;
        const int rowsPerRequest =
            std::max(1, static_cast<int>((largest - requestHeader) / static_cast<std::size_t>(stride)));
        for (int top = 0; top < picture.height; top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, picture.height - top);
            xcb_put_image(raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context,
                          static_cast<std::uint16_t>(picture.width), static_cast<std::uint16_t>(rows), 0,
                          static_cast<std::int16_t>(top), 0, depth, static_cast<std::uint32_t>(rows * stride),
                          data.data() + static_cast<std::size_t>(top) * stride);
        }
        xcb_change_window_attributes(raw(), window_, XCB_CW_BACK_PIXMAP, &pixmap);
        xcb_clear_area(raw(), 0, window_, 0, 0, 0, 0);
        // The window keeps the pixmap as long as it is its background.
        xcb_free_gc(raw(), context);
        xcb_free_pixmap(raw(), pixmap);
        return true;
    }

    void shapeTo(const std::vector<PixelRect>& parts) {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(parts.size());
        for (const PixelRect& part : parts)
            rectangles.push_back({static_cast<std::int16_t>(part.x), static_cast<std::int16_t>(part.y),
                                  static_cast<std::uint16_t>(part.width),
                                  static_cast<std::uint16_t>(part.height)});
        xcb_shape_rectangles(raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                             window_, 0, 0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }

    // Makes the window when there is none or it has another visual (the screen's own when none is given).
    void ensureWindow(const std::optional<AlphaVisual>& visual) {
        const xcb_visualid_t wanted = visual ? visual->id : connection_.screen().root_visual;
        if (window_ && visual_ == wanted)
            return;
        destroyWindow();
        visual_ = wanted;
        window_ = xcb_generate_id(raw());
        const PixelRect size = windowRect();
        if (visual) {
            // A window of another depth than its parent needs a colour map and border of its own.
            colormap_ = xcb_generate_id(raw());
            xcb_create_colormap(raw(), XCB_COLORMAP_ALLOC_NONE, colormap_, connection_.root(), visual->id);
            const std::uint32_t values[] = {0, 0, 1, colormap_};
            xcb_create_window(raw(), 32, window_, connection_.root(), static_cast<std::int16_t>(size.x),
                              static_cast<std::int16_t>(size.y), static_cast<std::uint16_t>(size.width),
                              static_cast<std::uint16_t>(size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              visual->id,
                              XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
                              values);
        } else {
            const std::uint32_t values[] = {connection_.screen().black_pixel, 1};
            xcb_create_window(raw(), XCB_COPY_FROM_PARENT, window_, connection_.root(),
                              static_cast<std::int16_t>(size.x), static_cast<std::int16_t>(size.y),
                              static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height), 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, connection_.screen().root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        }
        // Said for compositing managers, which leave notifications without shadows or effects of their own.
        const XAtom type = connection_.intern("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        xcb_change_property(raw(), XCB_PROP_MODE_REPLACE, window_, connection_.atom(X11Atom::netWmWindowType),
                            XCB_ATOM_ATOM, 32, 1, &type);
        // Clicks go through to whatever lies below.
        xcb_shape_rectangles(raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_,
                             0, 0, 0, nullptr);
        mapped_ = false;
        writtenOpacity_ = 1;
    }

    void destroyWindow() {
        if (!window_)
            return;
        xcb_destroy_window(raw(), window_);
        if (colormap_)
            xcb_free_colormap(raw(), colormap_);
        window_ = 0;
        colormap_ = 0;
        connection_.flush();
    }

    // The window's rectangle; an empty frame still needs a window of one pixel, kept unmapped.
    PixelRect windowRect() const {
        return {placed_.x, placed_.y, std::max(placed_.width, 1), std::max(placed_.height, 1)};
    }

    void moveWindow() {
        const PixelRect size = windowRect();
        const std::uint32_t values[] = {static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y),
                                        static_cast<std::uint32_t>(size.width),
                                        static_cast<std::uint32_t>(size.height)};
        xcb_configure_window(raw(), window_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }

    // Only a window that shows something is put in its place: finding the place may ask the server.
    void restack() {
        if (!window_ || !ordered_ || !drawn_)
            return;
        // A panel goes among the root's children, where the window manager keeps its frames.
        const auto sibling = ordering_.relativeTo != 0
                                 ? topLevelWindow(connection_, static_cast<XWindow>(ordering_.relativeTo))
                                 : X11Result<XWindow>(X11Error::gone);
        const std::uint32_t stackMode =
            ordering_.mode == WindowOrderingMode::above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        if (sibling) {
            const std::uint32_t values[] = {sibling.value(), stackMode};
            xcb_configure_window(raw(), window_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                 values);
        } else {
            xcb_configure_window(raw(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode);
        }
    }

    // Shown while ordered in and drawing something; a window with nothing to draw would show as a block.
    void updateMapping() {
        if (window_) {
            const bool shows = ordered_ && drawn_ && placed_.width > 0 && placed_.height > 0;
            if (shows)
                xcb_map_window(raw(), window_);
            else if (mapped_)
                xcb_unmap_window(raw(), window_);
            mapped_ = shows;
        }
        connection_.flush();
    }

    void applyAlpha(double alpha) {
        if (std::exchange(alpha_, alpha) != alpha)
            applyOpacity();
        connection_.flush();
    }

    // The window's opacity is the panel's alpha times its outline's; only a compositing manager honours it,
    // so none is written without one, and one that starts later gets the next change.
    void applyOpacity() {
        const double opacity = std::clamp(alpha_ * outlineAlpha_, 0.0, 1.0);
        if (!window_ || opacity == writtenOpacity_)
            return;
        if (!compositingManagerRuns(connection_)) {
            panels_.tellWithoutCompositor();
            return;
        }
        writtenOpacity_ = opacity;
        const XAtom name = connection_.intern("_NET_WM_WINDOW_OPACITY");
        const auto value = static_cast<std::uint32_t>(std::llround(opacity * 0xFFFFFFFFu));
        xcb_change_property(raw(), XCB_PROP_MODE_REPLACE, window_, name, XCB_ATOM_CARDINAL, 32, 1, &value);
    }

    X11Panels& panels_;
    X11Connection& connection_;
    XWindow window_ = 0;
    xcb_visualid_t visual_ = 0;
    xcb_colormap_t colormap_ = 0;
    PixelRect placed_;
    std::shared_ptr<const PanelView> view_;
    Color background_ = Color::clear();
    Ordering ordering_;
    bool ordered_ = false;
    bool drawn_ = false;
    bool mapped_ = false;
    double outlineAlpha_ = 1;
    double alpha_ = 1;
    double writtenOpacity_ = 1;
    std::uint64_t fade_ = 0;
    LifetimeGuard lifetime_;
};

std::unique_ptr<Panel> X11Panels::makePanel(const PanelStyle& style) {
    return std::make_unique<X11Panel>(*this, style.background);
}

void X11Panels::tellWithoutCompositor() {
    if (!std::exchange(toldWithoutCompositor_, true))
        log(LogLevel::default_, "no compositing manager runs: panels are shown without their transparency, "
                                "and the shade of dimming is not drawn");
}

} // namespace quillmere
