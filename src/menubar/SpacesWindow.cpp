/*
 * Builds the Spaces overview panel once, then shows, sizes and hides it, keeping the shared model
 * refreshed only while it is shown. `show` refreshes the model with previews, frames the panel
 * from the work area and the number of displays, and then starts closing on outside clicks and the
 * refresh cycle. `close` undoes both and hides the panel. Refreshing combines a self-rescheduling
 * timer with workspace notifications.
 */
#include "menubar/SpacesWindow.h"

#include "menubar/MiniMapTexts.h"
#include "menubar/SpacesWindowLayout.h"
#include "platform/qt/QtText.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillmere {

SpacesWindow::SpacesWindow(MiniMapModel& model, SpacesWindowServices services)
    : model_(model), services_(services), panel_(std::make_unique<MenuBarPanel>()),
      view_(new SpacesWindowView(model_, services_.map)) {
    // Named for the window system, which lists it though it shows no title.
    panel_->setWindowTitle(qText(MiniMapTexts::spacesWindowTitle.in(model_.words())));
    panel_->setContent(view_);
    // The cancel keys go through `close`, so they also stop outside-click watching and refreshing,
    // not just hide the panel.
    panel_->onCancel = [this] { close(); };
}

// Removes the pending tick and the notification observers, whose callbacks capture `this`, so none
// of them is left registered once the window is gone.
SpacesWindow::~SpacesWindow() { stopRefreshing(); }

void SpacesWindow::show() {
    model_.refresh(true);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Without a work area from the desktop, the primary screen's available geometry from Qt is
    // used as is.
    const Rect visible = services_.workArea().value_or(
        Rect(available.x(), available.y(), available.width(), available.height()));
    const Rect frame = SpacesWindowLayout::frame(visible, model_.displays().size());
    panel_->setGeometry(static_cast<int>(frame.minX()), static_cast<int>(frame.minY()),
                        static_cast<int>(frame.width()), static_cast<int>(frame.height()));
    // While already shown, only the geometry changes; the panel is not revealed again.
    if (!shown())
        panel_->reveal();
    services_.placePanel(*panel_);
    outsideClicks_.start({panel_.get()}, [] { return QRect(); }, [this] { close(); });
    startRefreshing();
}

void SpacesWindow::close() {
    if (!shown())
        return;
    outsideClicks_.stop();
    stopRefreshing();
    panel_->hide();
}

void SpacesWindow::startRefreshing() {
    // A pending timer means refreshing is already running; returning here keeps a repeated `show`
    // from registering the two notification observers a second time.
    if (timer_.isPending())
        return;
    for (const WorkspaceNotificationName name :
         {WorkspaceNotificationName::activeSpaceDidChange, WorkspaceNotificationName::didActivateApplication})
        observers_.push_back(services_.notifications.addObserver(name, [this] { model_.refresh(true); }));
    timer_.schedule(refreshInterval, [this] { tick(); });
}

void SpacesWindow::stopRefreshing() {
    timer_.cancel();
    for (const ObserverToken& token : observers_)
        services_.notifications.removeObserver(token);
    observers_.clear();
}

void SpacesWindow::tick() {
    // Each tick schedules the next before refreshing. With a 2-second interval and
    // `ticksPerPreview` of 5, ticks 5, 10, 15 take previews, which is once every 10 seconds.
    timer_.schedule(refreshInterval, [this] { tick(); });
    ++ticks_;
    model_.refresh(ticks_ % ticksPerPreview == 0);
}

} // namespace quillmere
