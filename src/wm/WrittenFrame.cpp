#include "wm/WrittenFrame.h"

#include <cmath>
#include <utility>

namespace quillmere {

bool WrittenFrame::write(const Rect& frame, const std::optional<Rect>& current, MainQueue::Instant now) {
    // Written again, the frame leaves the earlier one long enough behind for a window still at it to be
    // refusing the new one.
    const bool moved = written_ && frame_.integral() != frame.integral();
    if (written_)
        earlier_ = moved ? std::optional(frame_) : std::nullopt;
    written_ = true;
    // A new tile is a new ask, which the client answers afresh.
    if (moved) {
        answered_.reset();
        answer_.reset();
    }
    frame_ = frame;
    if (current && (current->integral() == frame.integral() || standsAsAnswered(*current))) {
        // Standing already where the layout has moved on to, it owes no answer to the write before: a late
        // one is a move off its tile.
        if (moved)
            at_.reset();
        return false;
    }
    at_ = now;
    // Standing in the tile in whole cells, the window is left as it is: its client is asked nothing.
    awaitsAnswer_ = !current || !echoedBy(*current);
    return true;
}

bool WrittenFrame::echoedBy(const Rect& seen) const {
    const bool placed = std::abs(seen.minX() - frame_.minX()) <= echoTolerance &&
                        std::abs(seen.minY() - frame_.minY()) <= echoTolerance;
    const bool sized = std::abs(seen.width() - frame_.width()) <= cellTolerance &&
                       std::abs(seen.height() - frame_.height()) <= cellTolerance;
    const double rounding = 2 * echoTolerance;
    const bool keepsMore =
        seen.width() > frame_.width() + rounding || seen.height() > frame_.height() + rounding;
    return placed && sized && !keepsMore;
}

// A frame the desktop stopped waiting on is a busy client's old one, or an answer in the size the window had,
// of which a compositor tells nothing: within the frame written, or past it by part of a cell (a terminal
// that rounds to the nearest cell), it may be the answer; larger it is none.
bool WrittenFrame::answeredBy(const Rect& seen, const WindowFacts& facts, const Rect& area) const {
    const bool within =
        seen.width() <= frame_.width() + cellTolerance && seen.height() <= frame_.height() + cellTolerance;
    return awaitsAnswer_ && placedAsAsked(seen, frame_) && (!facts.frameUnanswered || within) &&
           !facts.fullScreen && !coversArea(seen, area);
}

bool WrittenFrame::take(const Rect& seen) {
    answer_.reset();
    awaitsAnswer_ = false;
    const bool again = answered_ && answered_->integral() == seen.integral();
    answered_ = seen;
    if (again)
        answer_ = seen;
    return again;
}

void WrittenFrame::notAnswered(const Rect& seen) {
    if (!placedAsAsked(seen, frame_) || seen.integral().size == frame_.integral().size)
        return;
    answered_.reset();
    answer_.reset();
}

void WrittenFrame::standsInTile() {
    awaitsAnswer_ = false;
    answered_.reset();
    answer_.reset();
}

void WrittenFrame::inUsersHands() {
    standsInTile();
}

bool WrittenFrame::standsAsAnswered(const Rect& seen) const {
    return answer_ && answer_->integral() == seen.integral();
}

// Where the window stands is the compositor's doing, as asked but for a point's rounding; only the size is
// the client's.
bool WrittenFrame::placedAsAsked(const Rect& seen, const Rect& asked) {
    return std::abs(seen.minX() - asked.minX()) <= 1 && std::abs(seen.minY() - asked.minY()) <= 1;
}

// No tile is that large but the only one, which asks that size. A terminal maximized keeps whole cells of the
// area, as of any frame.
bool WrittenFrame::coversArea(const Rect& seen, const Rect& area) {
    return seen.width() >= area.width() - cellTolerance && seen.height() >= area.height() - cellTolerance;
}

} // namespace quillmere
