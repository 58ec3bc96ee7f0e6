// A user's day on a real X11 session beside its window manager, drawn from a seed (support/DayStory.h): the
// test client's windows, which resize themselves as they are told, the hand and the keys xdotool's.

#include "support/DayStory.h"
#include "x11/tiling/X11Stories.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

class X11Day : public DayStory<X11Stories> {
  protected:
    qint64 openDayWindow(const QString& title) override { return x11.open(title); }
    void killClient(qint64 pid) override { x11.kill(pid); }
    void resizeItself(qint64 pid, QSize size) override { x11.resizeItself(pid, size); }
    PointerHand& pointer() override { return x11; }
    Point titleBarOf(qint64 pid, const Rect& frame) override { return x11.titleBarOf(pid, frame); }
    // On the border and the handle the window manager draws round the window.
    std::optional<EdgePress> edgeOf(qint64, const Rect& frame, bool east) override {
        return EdgePress{east ? Point{frame.maxX() - 1, frame.midY()}
                              : Point{frame.midX(), frame.maxY() - 2}};
    }
    void type(const QString& keys) override { x11.press(keys); }
};

TEST_F(X11Day, EveryWindowStaysInATileThroughADayOfOrdinaryEvents) {
    liveADay(105, 20);
}

} // namespace
} // namespace quillmere
