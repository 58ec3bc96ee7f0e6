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

// Whether `now` is closer to `asked` than `was`.
bool toward(double now, double was, double asked) {
    return std::abs(now - asked) < std::abs(was - asked);
}

} // namespace

void AskedFrames::ask(const Rect& frame, MainQueue::Instant now) {
    const bool again = !asked_.empty() && asked_.back().integral() == frame.integral();
    if (!again) {
        if (asked_.size() == mostRemembered)
            asked_.erase(asked_.begin());
        asked_.push_back(frame);
    }
    // The same frame asked again is the same request, still owed.
    if (!again || owedCount_ == 0) {
        asksAgain_ = 0;
        owedCount_ = std::min(owedCount_ + 1, asked_.size());
    }
    due_ = now + firstLapse * (1 << asksAgain_);
}

std::span<const Rect> AskedFrames::owedAsks() const {
    return {asked_.end() - static_cast<std::ptrdiff_t>(owedCount_), asked_.end()};
}

std::optional<Rect> AskedFrames::owed(Size smallest) const {
    if (owedCount_ == 0)
        return std::nullopt;
    return clamped(asked_.back(), knownSmallest(smallest));
}

Size AskedFrames::knownSmallest(Size declared) const {
    return {std::max(declared.width, kept_.width), std::max(declared.height, kept_.height)};
}

std::optional<Rect> AskedFrames::latest() const {
    return owedCount_ == 0 ? std::nullopt : std::optional(asked_.back());
}

bool AskedFrames::answers(const Rect& frame, const Rect& asked, Size smallest) const {
    return near(frame, asked) || near(frame, clamped(asked, knownSmallest(smallest)));
}

AskedFrames::Outcome AskedFrames::told(const Rect& frame, const Rect& before, Size smallest) {
    if (frame == before)
        return Outcome::none;
    lowerKept(frame);
    if (owedCount_ == 0) {
        if (!carriesOutAsks(frame, before, smallest))
            return Outcome::none;
        owedCount_ = 1;
        return Outcome::askAgain;
    }
    const std::span<const Rect> owed = owedAsks();
    const Rect latest = owed.back();
    if (answers(frame, latest, smallest)) {
        // Moved at once, its client still owing an earlier resize: that answer is still to come.
        const bool resizeOwed = std::any_of(owed.begin(), owed.end() - 1, [&](const Rect& earlier) {
            return !sizeNear(earlier.size, frame.size);
        });
        if (frame.size == before.size && resizeOwed)
            return Outcome::none;
        owedCount_ = 0;
        return Outcome::none;
    }
    // The latest first, since a later layout may have asked for an earlier frame again.
    for (auto earlier = owed.end() - 1; earlier != owed.begin();) {
        --earlier;
        if (near(frame, *earlier) ||
            (sizeNear(frame.size, earlier->size) && !sizeNear(frame.size, latest.size))) {
            owedCount_ = static_cast<std::size_t>(owed.end() - (earlier + 1));
            return Outcome::askAgain;
        }
    }
    // Moved at once where some frame owed puts it, a later one still on its way to the compositor: that
    // frame's resize is still to come.
    if (frame.size == before.size &&
        std::ranges::any_of(owed, [&](const Rect& asked) { return placedAt(frame, asked); }))
        return Outcome::none;
    if (carriesOutAsks(frame, before, smallest))
        return Outcome::askAgain;
    if (placedAt(frame, latest) && learnAnswered(frame, before)) {
        owedCount_ = 0;
        return Outcome::none;
    }
    owedCount_ = 0;
    return Outcome::givenUp;
}

// Where one frame asked lately puts it, of the size another gave it or of the size it had, but not as the
// latest puts it: the compositor still carries out earlier asks, or a client answers one of them late, even
// one the window stood in since.
bool AskedFrames::carriesOutAsks(const Rect& frame, const Rect& before, Size smallest) const {
    const auto placed = [&](const Rect& asked) { return placedAt(frame, asked); };
    const auto sized = [&](const Rect& asked) { return sizeNear(frame.size, asked.size); };
    return !asked_.empty() && !answers(frame, asked_.back(), smallest) &&
           std::ranges::any_of(asked_, placed) &&
           (frame.size == before.size || std::ranges::any_of(asked_, sized));
}

std::optional<MainQueue::Instant> AskedFrames::due() const {
    return owedCount_ == 0 ? std::nullopt : std::optional(due_);
}

AskedFrames::Outcome AskedFrames::lapse(const Rect& reported, Size smallest, MainQueue::Instant now) {
    if (owedCount_ == 0 || now < due_)
        return Outcome::none;
    if (answers(reported, asked_.back(), smallest)) {
        owedCount_ = 0;
        return Outcome::none;
    }
    if (asksAgain_ == mostAsksAgain) {
        owedCount_ = 0;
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
    const Rect& asked = asked_.back();
    if (owedCount_ != 1 || frame.size == before.size ||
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
