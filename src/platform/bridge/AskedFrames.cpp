#include "platform/bridge/AskedFrames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmere {

namespace {

Rect clamped(const Rect& frame, Size smallest) {
    return {frame.origin,
            {std::max(frame.size.width, smallest.width), std::max(frame.size.height, smallest.height)}};
}

// Where asked, a pixel's rounding aside.
bool placedAt(const Rect& frame, const Rect& asked) {
    return std::abs(frame.minX() - asked.minX()) <= 1 && std::abs(frame.minY() - asked.minY()) <= 1;
}

bool sizeNear(Size size, Size asked) {
    return std::abs(size.width - asked.width) <= AskedFrames::roundedBy &&
           std::abs(size.height - asked.height) <= AskedFrames::roundedBy;
}

bool near(const Rect& frame, const Rect& asked) {
    return placedAt(frame, asked) && sizeNear(frame.size, asked.size);
}

// Standing where asked, in a size a little short of it on each side: what a client that sizes itself in
// whole steps keeps of the frame. Never larger, for a window that stands larger may not shrink as far: that
// is learned from its answer.
bool keptOf(const Rect& standing, const Rect& asked) {
    return near(standing, asked) && standing.width() <= asked.width() && standing.height() <= asked.height();
}

// Whether `now` is closer to `asked` than `was`.
bool toward(double now, double was, double asked) {
    return std::abs(now - asked) < std::abs(was - asked);
}

} // namespace

void AskedFrames::ask(const Rect& frame, const Rect& standing, MainQueue::Instant now) {
    unanswered_ = false;
    // The latest frame asked once more still awaits the late answers to those before it.
    if (!late_.empty() && late_.back().integral() != frame.integral())
        late_.clear();
    if (owed_.empty() && keptOf(standing, frame))
        return;
    // The same frame asked again is the same request, still owed.
    if (owed_.empty() || owed_.back().integral() != frame.integral()) {
        asksAgain_ = 0;
        if (owed_.size() == mostOwed)
            owed_.erase(owed_.begin());
        owed_.push_back(frame);
    }
    due_ = now + firstLapse * (1 << asksAgain_);
}

std::optional<Rect> AskedFrames::owed(Size smallest) const {
    if (owed_.empty())
        return std::nullopt;
    return clamped(owed_.back(), knownSmallest(smallest));
}

Size AskedFrames::knownSmallest(Size declared) const {
    return {std::max(declared.width, kept_.width), std::max(declared.height, kept_.height)};
}

std::optional<Rect> AskedFrames::latest() const {
    return owed_.empty() ? std::nullopt : std::optional(owed_.back());
}

bool AskedFrames::answers(const Rect& frame, const Rect& asked, Size smallest) const {
    return near(frame, asked) || near(frame, clamped(asked, knownSmallest(smallest)));
}

AskedFrames::Outcome AskedFrames::told(const Rect& frame, const Rect& before, Size smallest) {
    if (frame == before)
        return Outcome::none;
    unanswered_ = false;
    lowerKept(frame);
    if (owed_.empty())
        return answeredLate(frame) ? Outcome::askAgain : Outcome::none;
    const Rect latest = owed_.back();
    if (answers(frame, latest, smallest)) {
        inHands_ = false;
        // Moved at once, its client still owing an earlier resize: that answer is still to come.
        const bool resizeOwed = std::any_of(owed_.begin(), owed_.end() - 1, [&](const Rect& earlier) {
            return !sizeNear(earlier.size, frame.size);
        });
        if (frame.size == before.size && resizeOwed)
            return Outcome::none;
        // A compositor may tell the latest frame before a client's late answer to an earlier one.
        if (resizeOwed)
            late_ = owed_;
        owed_.clear();
        return Outcome::none;
    }
    // The latest first, since a later layout may have asked for an earlier frame again.
    for (auto earlier = owed_.end() - 1; earlier != owed_.begin();) {
        --earlier;
        if (near(frame, *earlier) ||
            (sizeNear(frame.size, earlier->size) && !sizeNear(frame.size, latest.size))) {
            owed_.erase(owed_.begin(), earlier + 1);
            return Outcome::askAgain;
        }
    }
    // Mutter moves a window at once and resizes it when its client answers, so while asks follow each other
    // it may stand where one of them (the latest included) put it with the size it had, or where one put it
    // with the size another asked: the asks are still being carried out, not given up by someone else's move.
    const bool placedAsAsked =
        std::ranges::any_of(owed_, [&](const Rect& asked) { return placedAt(frame, asked); });
    if (placedAsAsked && frame.size == before.size)
        return Outcome::none;
    if (placedAsAsked &&
        std::ranges::any_of(owed_, [&](const Rect& asked) { return sizeNear(frame.size, asked.size); }))
        return Outcome::askAgain;
    if (placedAt(frame, latest) && learnAnswered(frame, before)) {
        owed_.clear();
        return Outcome::none;
    }
    owed_.clear();
    unanswered_ = true;
    return Outcome::givenUp;
}

// Whether the frame told is a late answer to an ask that the latest one answered had replaced, which then
// is owed again.
bool AskedFrames::answeredLate(const Rect& frame) {
    if (late_.empty())
        return false;
    const Rect latest = late_.back();
    const bool late = std::any_of(late_.begin(), late_.end() - 1, [&](const Rect& earlier) {
        return sizeNear(frame.size, earlier.size) && !sizeNear(frame.size, latest.size);
    });
    if (late)
        owed_ = std::exchange(late_, {});
    return late;
}

std::optional<MainQueue::Instant> AskedFrames::due() const {
    return owed_.empty() && late_.empty() ? std::nullopt : std::optional(due_);
}

AskedFrames::Outcome AskedFrames::lapse(const Rect& reported, Size smallest, MainQueue::Instant now) {
    if (now < due_)
        return Outcome::none;
    late_.clear();
    if (owed_.empty())
        return Outcome::none;
    if (answers(reported, owed_.back(), smallest)) {
        inHands_ = false;
        owed_.clear();
        return Outcome::none;
    }
    if (asksAgain_ == mostAsksAgain) {
        owed_.clear();
        unanswered_ = true;
        return Outcome::givenUp;
    }
    ++asksAgain_;
    due_ = now + firstLapse * (1 << asksAgain_);
    return Outcome::askAgain;
}

void AskedFrames::lowerKept(const Rect& frame) {
    kept_ = {frame.width() + roundedBy < kept_.width ? frame.width() : kept_.width,
             frame.height() + roundedBy < kept_.height ? frame.height() : kept_.height};
}

// Only an answer to the one frame outstanding: with earlier ones still owed, a size short of the latest may
// be the late answer to one of them. Only sides the client did not grow: a client that keeps more than asked
// stops where it was at the most.
bool AskedFrames::learnAnswered(const Rect& frame, const Rect& before) {
    const Rect& asked = owed_.back();
    if (inHands_ || owed_.size() != 1 || frame.size == before.size ||
        (!toward(frame.width(), before.width(), asked.width()) &&
         !toward(frame.height(), before.height(), asked.height())))
        return false;
    const auto keptSide = [](double now, double was, double asked, double learned) {
        return now > asked + roundedBy && now <= was + roundedBy ? std::max(now, learned) : learned;
    };
    const Size raised{keptSide(frame.width(), before.width(), asked.width(), kept_.width),
                      keptSide(frame.height(), before.height(), asked.height(), kept_.height)};
    return std::exchange(kept_, raised) != raised;
}

} // namespace quillmere
