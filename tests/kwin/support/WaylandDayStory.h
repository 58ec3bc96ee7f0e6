#pragma once

// A user's day on a Wayland desktop (support/DayStory.h): GTK 4 windows that grow by themselves as they are
// told, the user's hand on the compositor's pointer, and Quillmere's windows among the compositor's, so that
// a border left round a window without the focus shows.

#include "kwin/support/WaylandTilingStories.h"
#include "support/DayStory.h"

namespace quillmere {

template <class Desktop> class WaylandDayStory : public DayStory<Desktop> {
  protected:
    using EdgePress = typename DayStory<Desktop>::EdgePress;

    qint64 openDayWindow(const QString& title) override {
        return this->wayland.openGtk4Window(title, "200x120");
    }
    void killClient(qint64 pid) override { this->wayland.kill(pid); }
    void resizeItself(qint64 pid, QSize size) override { this->wayland.resizeItself(pid, size); }
    PointerHand& pointer() override { return this->hand(); }
    Point titleBarOf(qint64, const Rect& frame) override {
        return {frame.midX(), frame.minY() + Desktop::titleBarDepth};
    }
    // A window's resize zone reaches a few points past its frame (KWin's borders that only resize, GTK's
    // shadow), over the gap between tiles and over whatever stands below it there, and a press there takes
    // the edge of the window in front: just past the window's edge where it stands above its neighbour, else
    // just short of the neighbour's. The stacking holds the windows of the other workspaces too, which stand
    // nowhere the hand can reach.
    std::optional<EdgePress> edgeOf(qint64 pid, const Rect& frame, bool east) override {
        constexpr double reach = 3;
        constexpr double zone = 12;
        const Point own =
            east ? Point{frame.maxX() + reach, frame.midY()} : Point{frame.midX(), frame.maxY() + reach};
        const DesktopUnderTest::Reading reading = this->desktop().read();
        const auto shownHere = [&](qint64 client) {
            const auto window = reading.windows.find(client);
            return window != reading.windows.end() && window->second.shown &&
                   (window->second.workspace == reading.workspace || window->second.workspace == 0);
        };
        for (auto above = reading.stacking.rbegin(); above != reading.stacking.rend(); ++above) {
            if (std::ranges::find(this->clients_, above->pid) == this->clients_.end() ||
                !shownHere(above->pid) || !above->frame.insetBy(-zone, -zone).contains(own))
                continue;
            if (above->pid == pid)
                return EdgePress{own};
            const Rect& theirs = above->frame;
            if (east ? theirs.minX() < frame.maxX() : theirs.minY() < frame.maxY())
                return std::nullopt;
            return EdgePress{east ? Point{theirs.minX() - reach, own.y} : Point{own.x, theirs.minY() - reach},
                             true};
        }
        return EdgePress{own};
    }
    bool borderRoundAnUnfocusedWindow(qint64 app, const std::vector<qint64>& clients) override {
        return this->borderLeftRoundAnUnfocusedWindow(app, clients);
    }
};

} // namespace quillmere
