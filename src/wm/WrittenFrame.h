#pragma once

#include "core/Geometry.h"
#include "platform/MainQueue.h"
#include "platform/WindowFacts.h"

#include <optional>

namespace quillmere {

// What the manager last wrote to one window and what the window's client answered to it, in one record, so
// that whether a frame seen is the client's own answer to the latest write is one question (answeredBy).
//
// A write awaits an answer when it changes something: a window that stands in the frame already, or a little
// short of it in whole cells, owes none. Only the first size the client gives after a write answers it, and
// only where the frame shows the client's doing: placed as asked, not larger than asked where the desktop
// left it after waiting in vain (a busy or stopped client), not in full screen, not maximized over the whole
// area, not in the user's hands. A client that answers two writes of the same tile with the same size has
// given its answer, whatever its cells: that size is kept as the window's in its tile until the tile
// changes, the window is asked again, or it stands in another size.
class WrittenFrame {
  public:
    // A frame seen placed within this many points of the one written, and of a size within cellTolerance
    // short of it, stands in the tile: a client that sizes itself in whole character cells (a terminal)
    // keeps a little less of any frame. One that keeps more than its edges' rounding overlaps its neighbour.
    static constexpr double echoTolerance = 2;
    static constexpr double cellTolerance = 12;

    // Writes `frame` again; answers whether the window, standing at `current`, is to be written at all. The
    // time is renewed only by a real write.
    bool write(const Rect& frame, const std::optional<Rect>& current, MainQueue::Instant now);

    const Rect& frame() const { return frame_; }
    // The frame written before, which a window may take on only after this one is written; none once the
    // same frame is written again.
    const std::optional<Rect>& earlier() const { return earlier_; }
    // When the window was last really written; none when it never had to be.
    const std::optional<MainQueue::Instant>& at() const { return at_; }

    // The window stands in its tile, as its client could size itself in it.
    bool echoedBy(const Rect& seen) const;
    // The window, seen at `seen` with `facts` inside `area`, shows its client's own answer to the latest
    // write.
    bool answeredBy(const Rect& seen, const WindowFacts& facts, const Rect& area) const;
    // The client answered the latest write with `seen`: answers whether that is the same answer to the same
    // tile a second time, which is then kept.
    bool take(const Rect& seen);
    // Seen placed as asked in another size, which answers no write: a size its client took of its own accord
    // forgets what it answered.
    void notAnswered(const Rect& seen);
    // The client put the window in its tile: that answers the write, and what it answered before is
    // forgotten.
    void standsInTile();
    // The user moves or resizes the window: nothing it does until it is written again answers a write.
    void inUsersHands();
    // The next write asks the client again, whatever it answered before.
    void askAgain() { answer_.reset(); }
    // The window stands in the frame its client answered its tile with, which was kept.
    bool standsAsAnswered(const Rect& seen) const;
    // Over the whole area but for part of a cell, the window is maximized, by the user or its client.
    static bool coversArea(const Rect& seen, const Rect& area);

  private:
    static bool placedAsAsked(const Rect& seen, const Rect& asked);

    bool written_ = false;
    Rect frame_;
    std::optional<Rect> earlier_;
    std::optional<MainQueue::Instant> at_;
    bool awaitsAnswer_ = false;
    // What the client answered a write of `frame_` with, and the answer kept when it answered a later write
    // so again.
    std::optional<Rect> answered_;
    std::optional<Rect> answer_;
};

} // namespace quillmere
