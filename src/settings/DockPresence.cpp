/*
 * Switches the application between the regular and accessory activation policies depending on
 * whether any of its own windows are open, and brings those windows to the front. show registers a
 * window with OpenWindows, sets the policy to regular and orders the window front. On the next
 * turn of the event loop it brings the window forward once more. OpenWindows watches each window
 * for close, hide and destruction. When the last open window goes, the policy becomes accessory.
 * Functions supplied by the desktop add to Qt's raising or replace its stay-on-top hint.
 */
#include "settings/DockPresence.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>
#include <utility>

namespace quillmere {
namespace {

void orderFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

// Tells the open windows apart from those closed or gone; it watches each window once, however often the
// window is shown, and reports when the last one has closed.
class DockPresence::OpenWindows final : public QObject {
  public:
    explicit OpenWindows(std::function<void()> lastClosed) : lastClosed_(std::move(lastClosed)) {}

    void opened(QWidget& window) {
        // watched_ makes sure the event filter and the destroyed connection are installed only
        // once per window, while open_ gets the window back on every show.
        if (!watched_.contains(&window)) {
            watched_.insert(&window);
            window.installEventFilter(this);
            // On destruction the pointer is only used as a set key and is never dereferenced.
            QObject::connect(&window, &QObject::destroyed, this, [this, &window] {
                watched_.erase(&window);
                closed(&window);
            });
        }
        open_.insert(&window);
    }

    int count() const { return static_cast<int>(open_.size()); }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Close and hide both count. A window that is closed and then hidden reports twice, but
        // the second report removes nothing.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            closed(static_cast<QWidget*>(object));
        // Returns false so the window still receives and handles the event itself.
        return false;
    }

  private:
    void closed(const QWidget* window) {
        // lastClosed_ fires only when this call removed a window and left none open, so repeated
        // reports cannot fire it twice.
        if (open_.erase(window) > 0 && open_.empty())
            lastClosed_();
    }

    std::function<void()> lastClosed_;
    std::set<const QWidget*> watched_;
    std::set<const QWidget*> open_;
};

DockPresence::DockPresence(std::function<void(ActivationPolicy)> setActivationPolicy,
                           std::function<void(QWidget&)> desktopBringsForward,
                           std::function<void(QWidget&, bool)> desktopKeepsAbove)
    : setActivationPolicy_(std::move(setActivationPolicy)), bringForward_(orderFront),
      desktopBringsForward_(std::move(desktopBringsForward)),
      desktopKeepsAbove_(std::move(desktopKeepsAbove)),
      open_(std::make_unique<OpenWindows>([this] { setActivationPolicy_(ActivationPolicy::accessory); })) {}

DockPresence::~DockPresence() = default;

void DockPresence::setBringForward(std::function<void(QWidget&)> bringForward) {
    bringForward_ = std::move(bringForward);
}

void DockPresence::bringForward(QWidget& window) const {
    // The configured bring-forward always runs first. The desktop's own step runs after it, when
    // one was given.
    bringForward_(window);
    if (desktopBringsForward_)
        desktopBringsForward_(window);
}

void DockPresence::keepAbove(QWidget& window, bool above) const {
    // The desktop's keep-above, when given, replaces the Qt path entirely.
    if (desktopKeepsAbove_) {
        desktopKeepsAbove_(window, above);
        return;
    }
    // Changing a shown widget's flags would hide it: its window is told alone, which on X11 asks the window
    // manager to change the window's state in place.
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, above);
    window.overrideWindowFlags(flags);
    if (QWindow* shown = window.windowHandle())
        shown->setFlags(flags);
}

void DockPresence::show(QWidget& window) {
    open_->opened(window);
    setActivationPolicy_(ActivationPolicy::regular);
    orderFront(window);
    // The delayed call is skipped if DockPresence is gone or the window was deleted or hidden in
    // the meantime. Using the window as the timer's context also drops the call when the window is
    // destroyed.
    QTimer::singleShot(0, &window, [this, watch = lifetime_.watch(), target = QPointer<QWidget>(&window)] {
        if (watch.alive() && target && target->isVisible())
            bringForward(*target);
    });
}

bool DockPresence::showsInDock() const {
    return openWindows() > 0;
}

int DockPresence::openWindows() const {
    return open_->count();
}

} // namespace quillmere
