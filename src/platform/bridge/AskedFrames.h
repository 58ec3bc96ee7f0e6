#pragma once

#include "core/Geometry.h"
#include "platform/MainQueue.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quillmere {

// The frames asked of one window that the compositor has not shown it standing in yet, and the size its
// client kept when it was asked for less.
//
// A frame asked is owed until the compositor tells the window standing as asked: the latest frame asked,
// clamped to the smallest size known, give or take `roundedBy` for a client that sizes itself in whole
// character cells (a terminal). While it is owed, reads answer it, so that a layout written meanwhile
// compares itself with where the window is going, not with where it was.
//
// KWin and Mutter carry out a move to a frame of the size a window has at once, while its client may still
// owe them an earlier resize: the client's late answer then puts the window back on an earlier frame asked,
// and the latest is to be asked again. A window that nothing shows standing as asked once a client would have
// answered is asked again too, after longer and longer lapses, a few times; then the frame is given up and
// reads answer what the compositor told. A frame told that answers nothing asked is someone else's doing,
// and ends the asks. A compositor may tell the latest frame asked while earlier ones are still to be
// answered by the client: until the window is next due to be looked at, such a late answer owes the asks
// again, and the latest is asked again.
//
// A frame asked again of a window whose client already answered it with a frame a little short of it (a
// terminal in whole cells) is not owed: the compositor changes nothing and tells nothing, as a write of the
// frame a window has changes nothing on X11, so reads go on answering where the window stands.
//
// What a client kept is learned only where it clearly answered the one frame outstanding: told standing
// where that frame put it, its size changed toward the one asked but stopped larger (it shrank as far as it
// could). After the user's hands, whose last sizes the compositor may tell after the next ask, nothing is
// learned until the window is told standing as asked. A client that stays silent is asked again, never
// learned from: it may merely be slow. A window seen smaller than what was learned lowers it.
class AskedFrames {
  public:
    static constexpr double roundedBy = 12;
    // A client answers within a few frames on an idle machine; each lapse after the first is twice as long.
    static constexpr MainQueue::Duration firstLapse = std::chrono::milliseconds(500);
    static constexpr int mostAsksAgain = 5;
    // Older asks are forgotten, the oldest first.
    static constexpr std::size_t mostOwed = 16;

    enum class Outcome {
        none,
        // The latest frame is to be asked for again.
        askAgain,
        // The frame asked is given up: reads answer what the compositor told.
        givenUp,
    };

    // The window stands at `standing` as the compositor last told it.
    void ask(const Rect& frame, const Rect& standing, MainQueue::Instant now);
    // The frame reads answer while one is owed.
    std::optional<Rect> owed(Size smallest) const;
    // The compositor told the window's frame, which was `before`.
    Outcome told(const Rect& frame, const Rect& before, Size smallest);
    // When the window is to be looked at again; none while nothing is owed.
    std::optional<MainQueue::Instant> due() const;
    // Looks at the window again, standing at `reported`, once that is due.
    Outcome lapse(const Rect& reported, Size smallest, MainQueue::Instant now);
    // The window is in the user's hands: nothing asked is owed any longer.
    void forget() {
        owed_.clear();
        late_.clear();
        inHands_ = true;
    }
    // The frame asked last was given up, and the window stands where its client or someone else left it,
    // until the compositor tells another frame or another is asked; or it was in the user's hands, and
    // nothing asked since is owed. Either way its frame answers nothing asked.
    bool unanswered() const { return unanswered_ || (inHands_ && owed_.empty()); }

    std::optional<Rect> latest() const;
    // The larger of what the client declared and what it kept when asked for less, per side.
    Size knownSmallest(Size declared) const;

  private:
    bool answers(const Rect& frame, const Rect& asked, Size smallest) const;
    void lowerKept(const Rect& frame);
    bool learnAnswered(const Rect& frame, const Rect& before);
    bool answeredLate(const Rect& frame);

    std::vector<Rect> owed_;
    // The asks the latest of which was answered while earlier ones of other sizes may still be, kept until
    // the window is next looked at.
    std::vector<Rect> late_;
    MainQueue::Instant due_;
    int asksAgain_ = 0;
    Size kept_;
    bool unanswered_ = false;
    bool inHands_ = false;
};

} // namespace quillmere
