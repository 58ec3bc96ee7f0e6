#include "platform/bridge/FrameWrites.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmere {

namespace {

// The frame as the compositor gives it at the least.
Rect clamped(const Rect& frame, Size smallest) {
    return {frame.origin,
            {std::max(frame.size.width, smallest.width), std::max(frame.size.height, smallest.height)}};
}

// Whether the frame stands where asked, a pixel's rounding aside.
bool placedAt(const Rect& frame, const Rect& asked) {
    return std::abs(frame.minX() - asked.minX()) <= 1 && std::abs(frame.minY() - asked.minY()) <= 1;
}

// Whether the frame is the one asked for: where asked, and as large as a client that rounds its size makes
// it.
bool near(const Rect& frame, const Rect& asked) {
    return placedAt(frame, asked) && std::abs(frame.width() - asked.width()) <= FrameWrites::roundedBy &&
           std::abs(frame.height() - asked.height()) <= FrameWrites::roundedBy;
}

// Whether the frame answers the request: as asked, or as large as the smallest size known makes it.
bool answers(const Rect& frame, const Rect& asked, Size smallest) {
    return near(frame, asked) || near(frame, clamped(asked, smallest));
}

} // namespace

void FrameWrites::ask(const Rect& frame, MainQueue::Instant now, MainQueue::Duration wait) {
    if (asked_.size() == mostUnanswered)
        asked_.erase(asked_.begin());
    asked_.push_back({frame, now});
    until_ = now + wait;
    looked_ = false;
}

std::optional<Rect> FrameWrites::expected(Size smallest, MainQueue::Instant now) const {
    return now < until_ ? awaited(smallest) : std::nullopt;
}

std::optional<Rect> FrameWrites::awaited(Size smallest) const {
    if (asked_.empty() || looked_)
        return std::nullopt;
    return clamped(asked_.back().frame, smallest);
}

std::optional<MainQueue::Duration> FrameWrites::told(const Rect& frame, const Rect& before, Size smallest,
                                                     bool learns, MainQueue::Instant now,
                                                     MainQueue::Duration wait) {
    if (learns) {
        if (silence_ && near(frame, silence_->asked))
            kept_ = std::exchange(silence_, std::nullopt)->keptBefore;
        kept_ = {std::min(kept_.width, frame.width()), std::min(kept_.height, frame.height())};
    }
    // The oldest write it answers, since the latest may ask for the same frame again: those before it are
    // answered too, and a later one waits on.
    for (auto answered = asked_.begin(); answered != asked_.end(); ++answered) {
        if (!answers(frame, answered->frame, smallest))
            continue;
        if (answered + 1 == asked_.end() && answered != asked_.begin() && frame.size == before.size)
            return std::nullopt;
        const MainQueue::Duration took = now - answered->at;
        // The window takes writes: one dropped later is worth writing again.
        writtenAgain_.reset();
        if (answered + 1 != asked_.end() && !looked_)
            until_ = now + wait;
        asked_.erase(asked_.begin(), answered + 1);
        return took;
    }
    if (frame.size == before.size &&
        std::ranges::any_of(asked_, [&](const Asked& asked) { return placedAt(frame, asked.frame); }))
        return std::nullopt;
    // No answer to any write: the compositor's or the client's own doing, or a refusal.
    if (!asked_.empty() && learns)
        learnRefusal(asked_.back().frame, frame);
    asked_.clear();
    return std::nullopt;
}

std::optional<MainQueue::Instant> FrameWrites::due() const {
    return asked_.empty() || looked_ ? std::nullopt : std::optional(until_);
}

FrameWrites::Lapse FrameWrites::lapse(const Rect& reported, Size smallest, bool learns,
                                      MainQueue::Instant now) {
    if (asked_.empty() || looked_ || now < until_)
        return Lapse::none;
    looked_ = true;
    const Rect latest = asked_.back().frame;
    if (answers(reported, latest, smallest)) {
        asked_.clear();
        writtenAgain_.reset();
        return Lapse::none;
    }
    const Size before = kept_;
    if (learns && learnRefusal(latest, reported)) {
        silence_ = Silence{latest, before};
        return Lapse::kept;
    }
    if (writtenAgain_ == latest)
        return Lapse::none;
    writtenAgain_ = latest;
    return Lapse::unanswered;
}

std::optional<Rect> FrameWrites::latest() const {
    return asked_.empty() ? std::nullopt : std::optional(asked_.back().frame);
}

bool FrameWrites::learnRefusal(const Rect& asked, const Rect& frame) {
    if (!placedAt(frame, asked))
        return false;
    const Size raised{
        frame.width() > asked.width() + roundedBy ? std::max(kept_.width, frame.width()) : kept_.width,
        frame.height() > asked.height() + roundedBy ? std::max(kept_.height, frame.height()) : kept_.height};
    return std::exchange(kept_, raised) != raised;
}

} // namespace quillmere
