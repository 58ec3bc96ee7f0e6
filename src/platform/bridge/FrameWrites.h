#pragma once

#include "core/Geometry.h"
#include "platform/MainQueue.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quillmere {

// The frames written to one window that the compositor has not answered yet, and the smallest size its
// client kept when it was asked for less.
//
// A write is a request that the compositor carries out later, and its client answers in its own time: until
// the compositor tells the frame it gave the window, reads answer the frame the latest write asked for,
// clamped to the smallest size known. A frame told that answers an earlier write (the oldest it answers, as
// a later write may ask for the same frame again) is on its way to the latest one, which is still to be
// answered: reads keep answering the latest, so that a layout written meanwhile does not take the window for
// in place. So does a window moved where a write asked, at the size it had: the compositor moves it at once
// and resizes it once its client answers. Even moved at once to the latest frame, a window whose client has
// earlier writes of other sizes still to answer awaits it: the client's answer to one of those comes later
// and undoes the move (KWin and Mutter both carry it out), and the latest is then to be made again. A frame
// told that answers no write is someone else's doing.
//
// The compositor says nothing when nothing changed: once the latest write is left unanswered for longer than
// clients take to answer (`wait`, which the caller gives), the window is looked at again, and reads answer
// what was told. A window that then stands elsewhere had a request dropped or answered out of order (KWin
// and Mutter drop one for the frame a window has while an earlier one waits for its client). An answer that
// comes after the look is still an answer.
//
// A client that cannot shrink keeps a larger frame where it was asked to stand: told so, or silent when it
// stood there already, a frame larger than asked is the smallest the client accepts. A client that sizes
// itself in whole character cells (a terminal) keeps up to `roundedBy` more or less than asked without
// refusing anything. A frame seen smaller than what was learned shows that the learning was wrong, and
// lowers it; a write that was taken as refused in silence and is answered after all undoes what it taught.
class FrameWrites {
  public:
    // Half the height of a large character cell: what a terminal may round a size up or down by.
    static constexpr double roundedBy = 12;
    // Writes that the compositor leaves unanswered for longer are forgotten, the oldest first.
    static constexpr std::size_t mostUnanswered = 16;

    // What the look at a window whose latest write went unanswered found.
    enum class Lapse {
        // The window stands as asked.
        none,
        // The client kept a larger size where it was asked to stand: `kept` grew.
        kept,
        // The window stands elsewhere: the write is to be made again. Once for the frame asked: a write that
        // still does not take is left to the next layout, so that a client that does not answer starts no
        // tug of war.
        unanswered,
    };

    // A write asked for the frame; the window is looked at again after `wait` unless it is answered.
    void ask(const Rect& frame, MainQueue::Instant now, MainQueue::Duration wait);
    // What reads answer while the latest write waits for its answer: the frame it asked for, clamped to
    // `smallest`.
    std::optional<Rect> expected(Size smallest, MainQueue::Instant now) const;
    // The same until the latest write is answered or the window looked at again, whether that was due or not.
    std::optional<Rect> awaited(Size smallest) const;
    // The compositor told the window's frame, which was `before`; `learns` when the frame stands as requests
    // leave it (not in full screen, not in the user's hands). Answers how long the write it answers took,
    // when it answers one; a latest write still awaited then waits `wait` more for its own answer.
    std::optional<MainQueue::Duration> told(const Rect& frame, const Rect& before, Size smallest, bool learns,
                                            MainQueue::Instant now, MainQueue::Duration wait);
    // When the window is to be looked at again; none while no write waits for that.
    std::optional<MainQueue::Instant> due() const;
    // Looks at the window again once that is due, with the frame the compositor last told.
    Lapse lapse(const Rect& reported, Size smallest, bool learns, MainQueue::Instant now);
    // The frame the latest write not yet answered asked for.
    std::optional<Rect> latest() const;
    // Per side, 0 where the client never refused.
    Size kept() const { return kept_; }

  private:
    struct Asked {
        Rect frame;
        MainQueue::Instant at;
    };
    // What a write taken as refused in silence taught, until it is answered after all.
    struct Silence {
        Rect asked;
        Size keptBefore;
    };

    // Raises `kept` where the frame is larger than asked; answers whether it did.
    bool learnRefusal(const Rect& asked, const Rect& frame);

    // Unanswered, oldest first, the latest last.
    std::vector<Asked> asked_;
    MainQueue::Instant until_{};
    // The window was looked at again since the latest write: reads answer what the compositor told.
    bool looked_ = false;
    Size kept_;
    std::optional<Silence> silence_;
    // The frame whose write was to be made again, until the window next answers a write: windows that come
    // and go move the others between the same frames again and again, and each drop is made good.
    std::optional<Rect> writtenAgain_;
};

} // namespace quillmere
