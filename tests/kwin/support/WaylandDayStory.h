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
    // A window's resize zone reaches a few points past its frame, over whatever stands below it there (KWin
    // draws no side borders round a GTK window; GTK draws its own zone in the shadow round its frame): just
    // outside the edge, unless the neighbour there stands above the window, whose zone then reaches over the
    // edge from the other side, just inside it.
    std::optional<Point> edgeOf(qint64 pid, const Rect& frame, bool east) override {
        constexpr double reach = 3;
        const auto at = [&](double by) {
            return east ? Point{frame.maxX() + by, frame.midY()} : Point{frame.midX(), frame.maxY() + by};
        };
        const std::vector<DesktopUnderTest::Stacked> stacking = this->desktop().read().stacking;
        const auto place = [&](qint64 window) {
            return std::ranges::find_if(stacking, [&](const auto& stacked) { return stacked.pid == window; });
        };
        for (auto above = stacking.rbegin(); above != stacking.rend(); ++above)
            if (above->pid != pid && std::ranges::find(this->clients_, above->pid) != this->clients_.end() &&
                above->frame.contains(at(reach)))
                return above.base() - 1 > place(pid) ? at(-reach) : at(reach);
        return at(reach);
    }
    bool borderRoundAnUnfocusedWindow(qint64 app, const std::vector<qint64>& clients) override {
        return this->borderLeftRoundAnUnfocusedWindow(app, clients);
    }
};

} // namespace quillmere
