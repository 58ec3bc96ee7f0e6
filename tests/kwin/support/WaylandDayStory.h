#pragma once

// A user's day on a Wayland desktop (support/DayStory.h): GTK 4 windows that grow by themselves as they are
// told, the user's hand on the compositor's pointer, and Quillmere's windows among the compositor's, so that
// a border left round a window without the focus shows.

#include "kwin/support/WaylandTilingStories.h"
#include "support/DayStory.h"

namespace quillmere {

template <class Desktop> class WaylandDayStory : public DayStory<Desktop> {
  protected:
    qint64 openDayWindow(const QString& title) override {
        return this->wayland.openGtk4Window(title, "200x120");
    }
    void killClient(qint64 pid) override { this->wayland.kill(pid); }
    void resizeItself(qint64 pid, QSize size) override { this->wayland.resizeItself(pid, size); }
    PointerHand& pointer() override { return this->hand(); }
    Point titleBarOf(qint64, const Rect& frame) override {
        return {frame.midX(), frame.minY() + Desktop::titleBarDepth};
    }
    bool borderRoundAnUnfocusedWindow(qint64 app, const std::vector<qint64>& clients) override {
        return this->borderLeftRoundAnUnfocusedWindow(app, clients);
    }
};

} // namespace quillmere
