#include "platform/x11/X11Panels.h"

#include "platform/LifetimeGuard.h"
#include "platform/Log.h"
#include "platform/x11/CompositingManager.h"
#include "platform/x11/PanelWindowGeometry.h"
#include "platform/x11/TopLevelWindow.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <xcb/shape.h>

namespace quillmere {

namespace {

// The pixel of the colour in a true-colour visual, whatever its channels' masks.
std::uint32_t pixelOf(const Color& color, const xcb_visualtype_t& visual) {
    const auto channel = [](double value, std::uint32_t mask) {
        if (mask == 0)
            return std::uint32_t{0};
        const int shift = std::countr_zero(mask);
        const std::uint32_t most = mask >> shift;
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * most)) << shift;
    };
    return channel(color.red, visual.red_mask) | channel(color.green, visual.green_mask) |
           channel(color.blue, visual.blue_mask);
}

const xcb_visualtype_t* rootVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
    return nullptr;
}

} // namespace

class X11Panel final : public Panel {
  public:
    explicit X11Panel(X11Panels& panels) : panels_(panels), connection_(panels.connection_) {
        window_ = xcb_generate_id(raw());
        const std::uint32_t values[] = {connection_.screen().black_pixel, 1};
        xcb_create_window(raw(), XCB_COPY_FROM_PARENT, window_, connection_.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, connection_.screen().root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        // Said for compositing managers, which leave notifications without shadows or effects of their own.
        const XAtom type = connection_.intern("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        xcb_change_property(raw(), XCB_PROP_MODE_REPLACE, window_, connection_.atom(X11Atom::netWmWindowType),
                            XCB_ATOM_ATOM, 32, 1, &type);
        // Clicks go through to whatever lies below.
        xcb_shape_rectangles(raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_,
                             0, 0, 0, nullptr);
        reshape();
        connection_.flush();
    }

    ~X11Panel() override {
        xcb_destroy_window(raw(), window_);
        connection_.flush();
    }

    X11Panel(const X11Panel&) = delete;
    X11Panel& operator=(const X11Panel&) = delete;

    void setFrame(const Rect& frame) override {
        const auto screens = panels_.displays_.screens();
        const double firstScreenHeight = screens.empty() ? 0 : screens.front().frame.height();
        const PixelRect placed = panelWindowRect(frame, firstScreenHeight);
        if (placed == placed_)
            return;
        placed_ = placed;
        const std::uint32_t values[] = {static_cast<std::uint32_t>(placed.x),
                                        static_cast<std::uint32_t>(placed.y),
                                        static_cast<std::uint32_t>(std::max(placed.width, 1)),
                                        static_cast<std::uint32_t>(std::max(placed.height, 1))};
        xcb_configure_window(raw(), window_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        reshape();
        connection_.flush();
    }

    void order(WindowOrderingMode mode, WindowId relativeTo) override {
        if (mode == WindowOrderingMode::out) {
            orderOut();
            return;
        }
        // A panel goes among the root's children, where the window manager keeps its frames.
        const auto sibling = relativeTo != 0 ? topLevelWindow(connection_, static_cast<XWindow>(relativeTo))
                                             : X11Result<XWindow>(X11Error::gone);
        const std::uint32_t stackMode =
            mode == WindowOrderingMode::above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        if (sibling) {
            const std::uint32_t values[] = {sibling.value(), stackMode};
            xcb_configure_window(raw(), window_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                 values);
        } else {
            xcb_configure_window(raw(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode);
        }
        show();
    }

    void orderFrontRegardless() override {
        const std::uint32_t stackMode = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(raw(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode);
        show();
    }

    void orderOut() override {
        ordered_ = false;
        xcb_unmap_window(raw(), window_);
        connection_.flush();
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
        outline_ = view ? panels_.outlines_.outline(*view) : std::nullopt;
        if (view && !outline_)
            panels_.tellUndrawn();
        if (outline_) {
            const xcb_visualtype_t* visual = rootVisual(connection_.screen());
            const std::uint32_t pixel =
                visual ? pixelOf(outline_->color, *visual) : connection_.screen().black_pixel;
            xcb_change_window_attributes(raw(), window_, XCB_CW_BACK_PIXEL, &pixel);
            xcb_clear_area(raw(), 0, window_, 0, 0, 0, 0);
        }
        reshape();
        applyOpacity();
        if (ordered_)
            show();
        connection_.flush();
    }

    // A background of its own is drawn only through a compositing manager, which these panels do without.
    void setBackground(Color color) override {
        if (color.alpha > 0)
            panels_.tellUndrawn();
    }

  private:
    xcb_connection_t* raw() const { return connection_.raw(); }

    // The bounding shape is the outline; without one the window would show as a black block, so it stays
    // unmapped.
    void reshape() {
        const int lineWidth = outline_ ? static_cast<int>(std::lround(outline_->lineWidth)) : 0;
        std::vector<xcb_rectangle_t> rectangles;
        for (const PixelRect& part : outlineRectangles(placed_.width, placed_.height, lineWidth))
            rectangles.push_back({static_cast<std::int16_t>(part.x), static_cast<std::int16_t>(part.y),
                                  static_cast<std::uint16_t>(part.width),
                                  static_cast<std::uint16_t>(part.height)});
        xcb_shape_rectangles(raw(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                             window_, 0, 0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }

    void show() {
        ordered_ = true;
        if (outline_ && placed_.width > 0 && placed_.height > 0)
            xcb_map_window(raw(), window_);
        else
            xcb_unmap_window(raw(), window_);
        connection_.flush();
    }

    void applyAlpha(double alpha) {
        if (std::exchange(alpha_, alpha) != alpha)
            applyOpacity();
    }

    // The window's opacity is the panel's alpha times its outline's; only a compositing manager honours it,
    // so none is written without one, and one that starts later gets the next change.
    void applyOpacity() {
        const double opacity = std::clamp(alpha_ * (outline_ ? outline_->color.alpha : 1.0), 0.0, 1.0);
        if (opacity == written_)
            return;
        if (!compositingManagerRuns(connection_)) {
            panels_.tellAlphaWithoutCompositor();
            return;
        }
        written_ = opacity;
        const XAtom name = connection_.intern("_NET_WM_WINDOW_OPACITY");
        const auto value = static_cast<std::uint32_t>(std::llround(opacity * 0xFFFFFFFFu));
        xcb_change_property(raw(), XCB_PROP_MODE_REPLACE, window_, name, XCB_ATOM_CARDINAL, 32, 1, &value);
        connection_.flush();
    }

    X11Panels& panels_;
    X11Connection& connection_;
    XWindow window_ = 0;
    PixelRect placed_;
    std::optional<PanelOutline> outline_;
    bool ordered_ = false;
    double alpha_ = 1;
    double written_ = 1;
    std::uint64_t fade_ = 0;
    LifetimeGuard lifetime_;
};

std::unique_ptr<Panel> X11Panels::makePanel(const PanelStyle& style) {
    auto panel = std::make_unique<X11Panel>(*this);
    panel->setBackground(style.background);
    return panel;
}

void X11Panels::tellUndrawn() {
    if (!std::exchange(toldUndrawn_, true))
        log(LogLevel::default_,
            "panels other than the focus border (shade, overlays, notices) are not drawn on X11 yet");
}

void X11Panels::tellAlphaWithoutCompositor() {
    if (!std::exchange(toldAlpha_, true))
        log(LogLevel::default_, "no compositing manager runs: panels are shown without their transparency");
}

} // namespace quillmere
