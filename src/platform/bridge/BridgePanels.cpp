#include "platform/bridge/BridgePanels.h"

#include "platform/LifetimeGuard.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillmere {

namespace {

using PanelRequest = BridgeMessages::Request;

// How long a panel put somewhere is given to stand there before it is put there again, and how often.
constexpr auto placedWithin = std::chrono::milliseconds(500);
constexpr int placingsAgain = 3;

QColor qColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

} // namespace

// The widget only paints; where it stands is the bridge's business.
class BridgePanelWidget final : public QWidget {
  public:
    BridgePanelWidget(const PanelDrawings& drawings, const PanelStyle& style)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus |
                               (style.ignoresMouseEvents ? Qt::WindowTransparentForInput : Qt::Widget)),
          background(style.background), passesInput_(style.ignoresMouseEvents), drawings_(drawings) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // Qt 6.4's Wayland windows take the pointer whatever WindowTransparentForInput says (6.8 heeds it), so a
    // panel over a window took the presses meant for it, and the compositor focused the panel. An input
    // region wholly outside the window leaves it none. It is set each time the window is shown, as its
    // surface is made anew then, and cleared first, since Qt skips a region equal to the one it set last.
    // Whether the window was shown anew, which on Wayland is a new window to the compositor.
    bool reveal() {
        if (isVisible())
            return false;
        show();
        if (passesInput_ && QGuiApplication::platformName().startsWith("wayland") && windowHandle()) {
            windowHandle()->setMask(QRegion());
            windowHandle()->setMask(QRegion(-1, -1, 1, 1));
        }
        return true;
    }

    std::shared_ptr<const PanelView> view;
    Color background;
    double alpha = 1;

  protected:
    // Qt 6.4 on Wayland may skip the paint after a size the compositor asks close on another (as it
    // unmaximizes a panel it had maximized) and commit the buffer of the size before, which the
    // compositor then keeps as the panel's frame.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QMetaObject::invokeMethod(this, [this] { repaint(); }, Qt::QueuedConnection);
    }
    // Qt 6.8 on Wayland may hand a paint a buffer that still holds the picture before, and a translucent
    // background painted over it darkens it again: the buffer is cleared first.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(alpha);
        painter.fillRect(rect(), qColor(background));
        if (!view)
            return;
        if (const auto outline = drawings_.outline(*view)) {
            const double half = outline->lineWidth / 2;
            painter.setPen(QPen(qColor(outline->color), outline->lineWidth));
            painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
            return;
        }
        if (const auto picture = drawings_.picture(*view, width(), height())) {
            const QImage image(picture->rgba.data(), picture->width, picture->height, picture->width * 4,
                               QImage::Format_RGBA8888);
            painter.drawImage(rect(), image);
        }
    }

  private:
    const bool passesInput_;
    const PanelDrawings& drawings_;
};

class BridgePanel final : public Panel {
  public:
    BridgePanel(BridgePanels& panels, const PanelStyle& style, std::string title)
        : panels_(panels), widget_(panels.drawings_, style), title_(std::move(title)) {
        widget_.setWindowTitle(QString::fromStdString(title_));
        panels_.panels_.emplace(title_, this);
    }
    ~BridgePanel() override { panels_.panels_.erase(title_); }

    void setFrame(const Rect& frame) override {
        global_ = frame;
        placedAgain_ = 0;
        shownAnew_ = false;
        takeSize();
        place();
        widget_.update();
    }
    void order(WindowOrderingMode mode, WindowId relativeTo) override {
        if (mode == WindowOrderingMode::out) {
            orderOut();
            return;
        }
        below_ = mode == WindowOrderingMode::below ? std::optional(relativeTo) : std::nullopt;
        orderIn();
    }
    void orderFrontRegardless() override {
        below_.reset();
        orderIn();
    }
    void orderOut() override {
        orderedIn_ = false;
        widget_.hide();
    }

    void setAlpha(double alpha) override {
        ++fade_;
        paintAlpha(alpha);
    }
    void animateAlpha(double to, double seconds, std::function<void()> completion) override {
        const auto duration =
            std::chrono::duration_cast<MainQueue::Duration>(std::chrono::duration<double>(seconds));
        const std::uint64_t fade = ++fade_;
        panels_.bridge_.queue().after(duration,
                                      lifetime_.guarded([this, fade, to, completion = std::move(completion)] {
                                          if (fade == fade_)
                                              paintAlpha(to);
                                          if (completion)
                                              completion();
                                      }));
    }
    void setContent(std::shared_ptr<const PanelView> view) override {
        widget_.view = std::move(view);
        widget_.update();
    }
    void setBackground(Color color) override {
        widget_.background = color;
        widget_.update();
    }

    // The compositor reported the window that shows the panel now. The window the panel had before may still
    // be listed a while after it was hidden and shown anew: it is only ever the latest reported.
    void shownAs(WindowId window) {
        forget();
        window_ = window;
        placedAgain_ = 0;
        place();
    }

    void place() {
        const BridgeMirror::Window* shown = shownWindow();
        if (!widget_.isVisible() || global_.isNull() || !shown)
            return;
        const std::string& window = shown->reported.id;
        panels_.bridge_.send(PanelRequest::setFrame(window, global_));
        if (!std::exchange(onEveryDesktop_, true))
            panels_.bridge_.send(PanelRequest::setDesktops(window, {}));
        const bool keptAbove = !below_;
        if (std::exchange(keptAbove_, keptAbove) != keptAbove)
            panels_.bridge_.send(PanelRequest::setKeepAbove(window, keptAbove));
        if (below_)
            lieUnder(window, *below_);
        makeSurePlaced();
    }
    // While no bridge runs, nothing keeps the panel on the window it stands for: a border would stay round a
    // window that lost the focus, above the others, where the user may click it. So the panel is hidden,
    // and shown again once a bridge runs, where its owner has put it since.
    void away() { widget_.hide(); }
    void back() {
        if (orderedIn_)
            orderIn();
    }

  private:
    // A panel below a window is an ordinary window, which the compositor stacks as any new window, and a
    // bridge can only raise windows: once another window stands between the two, or the window below the
    // panel, the panel is raised, and the window focused above it: the one focused now, whatever Quillmere
    // heard so far. The focus stays with the user's window: activating the panel to raise it would take the
    // focus and hand it back, and a click meanwhile could go astray.
    void lieUnder(const std::string& panel, WindowId window) {
        const std::vector<const BridgeMirror::Window*> stacking = panels_.bridge_.mirror().stacking();
        const auto panelAt =
            std::ranges::find(stacking, panel, [](auto* stacked) { return stacked->reported.id; });
        const auto windowAt = std::ranges::find(stacking, window, &BridgeMirror::Window::number);
        if (panelAt == stacking.end() || windowAt == stacking.end())
            return;
        const auto other = [&](const BridgeMirror::Window* stacked) {
            return stacked->reported.pid != panels_.ownPid_;
        };
        if (windowAt < panelAt || std::any_of(panelAt + 1, windowAt, other))
            panels_.bridge_.send(PanelRequest::raiseUnderFocused(panel));
    }

    void orderIn() {
        orderedIn_ = true;
        if (!panels_.bridge_.inSession())
            return;
        if (widget_.reveal())
            forget();
        place();
    }

    void forget() {
        window_.reset();
        onEveryDesktop_ = false;
        keptAbove_.reset();
    }

    void takeSize() {
        const QSize size(static_cast<int>(std::round(global_.width())),
                         static_cast<int>(std::round(global_.height())));
        // A window that cannot be resized is never maximized. Only where the compositor would: KWin 5.27
        // crashed when a fixed-size border took the size of the next window as the focused one closed.
        if (panels_.bridge_.host().maximizesLargeNewWindows())
            widget_.setFixedSize(size);
        else
            widget_.resize(size);
    }

    // KWin 5.27 may leave a panel where it stood while its client takes the size asked of it, so that the
    // panel has the new size at the old place; and Qt 6.4 may keep the buffer of the size a panel was first
    // shown in, which KWin then keeps as its size wherever it puts it. One not standing where it was put a
    // moment later is sized, drawn and put there again, a few times. Only the latest placing is looked at.
    // On a busy GNOME Shell Qt 6.4 went on drawing that first size whatever the shell asked: a panel put
    // there again to no avail is shown anew, once for each frame it is given, a new window drawn in its size
    // from its first buffer.
    void makeSurePlaced() {
        const std::uint64_t placing = ++placings_;
        panels_.bridge_.queue().after(placedWithin, lifetime_.guarded([this, placing] {
            if (placing != placings_ || standsWherePut())
                return;
            if (placedAgain_ < placingsAgain) {
                ++placedAgain_;
                takeSize();
                widget_.repaint();
                place();
            } else if (!std::exchange(shownAnew_, true) && orderedIn_) {
                widget_.hide();
                orderIn();
            }
        }));
    }
    const BridgeMirror::Window* shownWindow() const {
        return window_ ? panels_.bridge_.mirror().window(*window_) : nullptr;
    }
    bool standsWherePut() const {
        const BridgeMirror::Window* shown = shownWindow();
        if (!shown || !widget_.isVisible())
            return true;
        const Rect& at = shown->reported.frame;
        return std::lround(at.minX()) == std::lround(global_.minX()) &&
               std::lround(at.minY()) == std::lround(global_.minY()) &&
               std::lround(at.width()) == std::lround(global_.width()) &&
               std::lround(at.height()) == std::lround(global_.height());
    }

    void paintAlpha(double alpha) {
        widget_.alpha = alpha;
        widget_.update();
    }

    BridgePanels& panels_;
    BridgePanelWidget widget_;
    const std::string title_;
    Rect global_ = Rect::null();
    // The window the panel lies under; none for a panel kept above every window.
    std::optional<WindowId> below_;
    // Whether the owner ordered the panel in, which shows it while a bridge runs.
    bool orderedIn_ = false;
    // The compositor's window for the panel as shown now, once reported, and what it was asked of it.
    std::optional<WindowId> window_;
    bool onEveryDesktop_ = false;
    std::optional<bool> keptAbove_;
    std::uint64_t placings_ = 0;
    int placedAgain_ = 0;
    bool shownAnew_ = false;
    std::uint64_t fade_ = 0;
    LifetimeGuard lifetime_;
};

BridgePanels::BridgePanels(Bridge& bridge, const PanelDrawings& drawings, std::int32_t ownPid)
    : bridge_(bridge), drawings_(drawings), ownPid_(ownPid) {
    listener_ = bridge_.listen([this](const MirrorChange& change) { heard(change); });
}

BridgePanels::~BridgePanels() {
    bridge_.stopListening(listener_);
}

std::unique_ptr<Panel> BridgePanels::makePanel(const PanelStyle& style) {
    return std::make_unique<BridgePanel>(*this, style,
                                         std::string(bridge::panelTitlePrefix) + std::to_string(++made_));
}

void BridgePanels::heard(const MirrorChange& change) {
    switch (change.kind) {
    case MirrorChange::Kind::sessionEnded:
        for (const auto& [title, panel] : panels_)
            panel->away();
        return;
    case MirrorChange::Kind::sessionBegan:
        for (const auto& [title, panel] : panels_)
            panel->back();
        return;
    default:
        placed(change);
    }
}

// A panel's window appears in KWin some time after it was shown, and again after KWin restarted.
void BridgePanels::placed(const MirrorChange& change) {
    const BridgeMirror::Window* window = bridge_.mirror().shownOrRetitled(change, ownPid_);
    if (!window)
        return;
    if (const auto panel = panels_.find(window->reported.caption); panel != panels_.end())
        panel->second->shownAs(window->number);
}

} // namespace quillmere
