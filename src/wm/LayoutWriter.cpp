#include "wm/LayoutWriter.h"

#include "system/AXUIElement.h"
#include "wm/MinimumSizeReading.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace quillmere {

LayoutWriter::LayoutWriter(LayoutWriterTarget& target, Layouts& layouts, TrackedWindows& tracked,
                           Accessibility& accessibility, AccessibilityDisplay& accessibilityDisplay, Spaces& spaces,
                           MainQueue& queue, bool enhancedUserInterface)
    : target_(target), layouts_(layouts), tracked_(tracked), ax_(accessibility),
      accessibilityDisplay_(accessibilityDisplay), spaces_(spaces), queue_(queue),
      enhancedUserInterface_(enhancedUserInterface) {
    tracked_.onForget([this](WindowId window) { written_.erase(window); });
}

LayoutWriter::~LayoutWriter() {
    for (const auto& [space, animation] : animations_)
        queue_.cancel(animation.nextStep);
}

void LayoutWriter::write(SpaceId space, std::optional<WindowId> skipping, bool learning) {
    const Desktops desktops = spaces_.desktops();
    if (const auto laidOut = target_.geometry(space, desktops)) {
        write(space, *laidOut, desktops, skipping, learning);
        return;
    }
    // A Space on no screen is not written; its glide still ends, and the log still shows the attempt.
    cancelAnimation(space);
    signposter.endInterval("Layout", signposter.beginInterval("Layout"));
}

void LayoutWriter::write(SpaceId space, const SpaceGeometry& geometry, std::optional<WindowId> skipping,
                         bool learning) {
    write(space, geometry, spaces_.desktops(), skipping, learning);
}

void LayoutWriter::write(SpaceId space, const SpaceGeometry& geometry, const Desktops& desktops,
                         std::optional<WindowId> skipping, bool learning) {
    cancelAnimation(space);
    Run run{.space = space, .skipping = skipping, .learning = learning};
    run.interval = signposter.beginInterval("Layout");
    run.area = geometry.area;
    run.gap = geometry.spacing.gap;
    const std::vector<SpaceId> visible = desktops.visible();
    run.animated =
        target_.animatesWindows() && learning && std::ranges::find(visible, space) != visible.end();
    runPasses(run);
}

void LayoutWriter::runPasses(Run run) {
    for (;;) {
        std::optional<FrameMap> frames = layouts_.fitLayout(run.space, run.area, run.gap, tracked_.tileMinimumSizes());
        if (!frames)
            break;
        if (run.skipping)
            frames->erase(*run.skipping);
        if (run.animated && startAnimation(run, *frames))
            return;
        const FrameMap before = writeTiles(*frames);
        if (!learnAfterWrite(run, *frames, before))
            break;
    }
    finish(run);
}

bool LayoutWriter::learnAfterWrite(Run& run, const FrameMap& frames, const FrameMap& before) {
    if (!run.learning || !learnMinimumSizes(frames, before, run.area) || run.pass >= maximumPasses)
        return false;
    ++run.pass;
    run.animated = false;
    return true;
}

void LayoutWriter::finish(const Run& run) {
    if (const Desktops desktops = spaces_.desktops(); desktops.activeSpace() == run.space)
        target_.activeSpaceWritten(run.space, desktops, run.area, run.gap);
    signposter.endInterval("Layout", run.interval);
}

FrameMap LayoutWriter::writeTiles(const FrameMap& frames) {
    const std::vector<std::int32_t> pids = suspendEnhancedUserInterface(frames);
    FrameMap before = writeFrames(frames);
    restoreEnhancedUserInterface(pids);
    return before;
}

// Only tracked windows are written and remembered; the time is renewed only when a frame really changed.
// Answers the frame each window had before, which for a window already in place is its frame now.
FrameMap LayoutWriter::writeFrames(const FrameMap& frames) {
    const MainQueue::Instant now = queue_.now();
    FrameMap before;
    for (const auto& [id, frame] : frames) {
        const auto tracked = tracked_.window(id);
        if (!tracked)
            continue;
        const auto [entry, first] = written_.try_emplace(id);
        Written& written = entry->second;
        // Written again, the frame leaves the earlier one long enough behind for a window still at it to
        // be refusing the new one.
        const bool moved = !first && written.frame.integral() != frame.integral();
        if (!first)
            written.earlier = moved ? std::optional(written.frame) : std::nullopt;
        // A new tile is a new ask, which the client answers afresh.
        if (moved) {
            written.answered.reset();
            written.answer.reset();
        }
        written.frame = frame;
        const AXElement element = tracked->element;
        const auto current = tracked->frame(ax_);
        if (current)
            before.emplace(id, *current);
        if (current && (current->integral() == frame.integral() || standsAsAnswered(written, *current))) {
            // Standing already where the layout has moved on to, it owes no answer to the write before: a
            // late one is a move off its tile.
            if (moved)
                written.at.reset();
            continue;
        }
        // What took is read back by the pass that follows; that is where refusals are learned from.
        (void)ax_.setFrame(element, frame);
        written.at = now;
        written.awaitsAnswer = true;
    }
    return before;
}

// Applications with an enhanced user interface (switched on by assistive tools) animate and second-guess
// every frame written to them, so it is off while the manager writes.
std::vector<std::int32_t> LayoutWriter::suspendEnhancedUserInterface(const FrameMap& frames) {
    if (!enhancedUserInterface_)
        return {};
    std::set<std::int32_t> pids;
    for (const auto& [id, frame] : frames)
        if (const auto tracked = tracked_.window(id))
            pids.insert(tracked->pid);
    std::vector<std::int32_t> suspended;
    for (std::int32_t pid : pids) {
        const AXElement application = ax_.applicationElement(pid);
        if (AXUIElementRef::value<bool>(ax_, application, AXAttribute::enhancedUserInterface) == true) {
            // Left on, the application only second-guesses the frames, which the read-backs then correct.
            (void)ax_.setAttribute(application, AXAttribute::enhancedUserInterface, false);
            suspended.push_back(pid);
        }
    }
    return suspended;
}

void LayoutWriter::restoreEnhancedUserInterface(const std::vector<std::int32_t>& pids) {
    for (std::int32_t pid : pids)
        // An application that has gone or does not answer has nothing left to switch back on.
        (void)ax_.setAttribute(ax_.applicationElement(pid), AXAttribute::enhancedUserInterface, true);
}

// A read-back that still shows the frame from before the write tells nothing yet: the application may
// apply the write later. A window known to stand where it was asked is read only when it would teach a size,
// to learn whether it is in full screen.
bool LayoutWriter::learnMinimumSizes(const FrameMap& frames, const FrameMap& before, const Rect& area) {
    bool learned = false;
    for (const auto& [id, asked] : frames) {
        const auto tracked = tracked_.window(id);
        if (!tracked)
            continue;
        const auto earlier = before.find(id);
        const bool wasInPlace = earlier != before.end() && earlier->second.integral() == asked.integral();
        const auto facts = wasInPlace ? std::nullopt : tracked->facts(ax_);
        const auto actual = wasInPlace ? std::optional(earlier->second) : facts ? facts->frame : std::nullopt;
        if (!actual)
            continue;
        if (correctMinimumSize(id, *actual)) {
            learned = true;
            continue;
        }
        const auto written = written_.find(id);
        const MinimumSizeReading reading{
            .asked = asked,
            .actual = *actual,
            .before = earlier != before.end() ? std::optional(earlier->second) : std::nullopt,
            .earlierWrite = written != written_.end() ? written->second.earlier : std::nullopt};
        const auto raised =
            taughtMinimumSize(reading, tracked_.learnedMinimumSize(id).value_or(Size()), area);
        if (!raised)
            continue;
        if (const auto now = facts ? facts : tracked->facts(ax_); now && now->fullScreen)
            continue;
        tracked_.rememberMinimumSize(id, *raised);
        logMinimumSize(id, *raised);
        learned = true;
    }
    return learned;
}

// A window seen smaller than its learned minimum size shows that the size was learned from a wrong reading.
bool LayoutWriter::correctMinimumSize(WindowId window, const Rect& seen) {
    const auto old = tracked_.learnedMinimumSize(window);
    if (!old)
        return false;
    const Size corrected{seen.width() + refusalTolerance < old->width ? seen.width() : old->width,
                         seen.height() + refusalTolerance < old->height ? seen.height() : old->height};
    if (corrected == *old)
        return false;
    tracked_.rememberMinimumSize(window, corrected);
    logMinimumSize(window, corrected);
    return true;
}

bool LayoutWriter::learnsMinimumSizeFromLateAnswer(WindowId window, const Rect& seen, const Rect& area) {
    const auto found = written_.find(window);
    if (found == written_.end() || !found->second.awaitsAnswer || !placedAsAsked(seen, found->second.frame))
        return false;
    const MinimumSizeReading reading{
        .asked = found->second.frame, .actual = seen, .before = std::nullopt, .earlierWrite = found->second.earlier};
    const auto raised = taughtMinimumSize(reading, tracked_.learnedMinimumSize(window).value_or(Size()), area);
    if (!raised)
        return false;
    found->second.awaitsAnswer = false;
    tracked_.rememberMinimumSize(window, *raised);
    logMinimumSize(window, *raised);
    return true;
}

// Where the window stands is the compositor's doing, as asked but for a point's rounding; only the size is
// the client's.
bool LayoutWriter::placedAsAsked(const Rect& seen, const Rect& asked) {
    return std::abs(seen.minX() - asked.minX()) <= 1 && std::abs(seen.minY() - asked.minY()) <= 1;
}

void LayoutWriter::logMinimumSize(WindowId id, Size size) {
    log(LogLevel::default_, "window %u minimum size %ldx%ld", id, static_cast<std::int64_t>(size.width),
        static_cast<std::int64_t>(size.height));
}

bool LayoutWriter::takeAnswer(WindowId window, const Rect& seen) {
    const auto found = written_.find(window);
    if (found == written_.end())
        return false;
    Written& written = found->second;
    const Rect& asked = written.frame;
    if (!placedAsAsked(seen, asked) || seen.integral().size == asked.integral().size)
        return false;
    written.answer.reset();
    if (!std::exchange(written.awaitsAnswer, false)) {
        written.answered.reset();
        return false;
    }
    const bool again = written.answered && written.answered->integral() == seen.integral();
    written.answered = seen;
    if (again)
        written.answer = seen;
    return again;
}

void LayoutWriter::standsInTile(WindowId window) {
    const auto found = written_.find(window);
    if (found == written_.end())
        return;
    found->second.awaitsAnswer = false;
    found->second.answered.reset();
    found->second.answer.reset();
}

void LayoutWriter::askAgain(SpaceId space) {
    for (auto& [window, written] : written_)
        if (layouts_.layoutSpace(window) == space)
            written.answer.reset();
}

bool LayoutWriter::standsAsAnswered(WindowId window, const Rect& seen) const {
    const auto found = written_.find(window);
    return found != written_.end() && standsAsAnswered(found->second, seen);
}

bool LayoutWriter::standsAsAnswered(const Written& written, const Rect& seen) {
    return written.answer && written.answer->integral() == seen.integral();
}

std::optional<Rect> LayoutWriter::writtenFrame(WindowId window) const {
    const auto found = written_.find(window);
    return found == written_.end() ? std::nullopt : std::optional(found->second.frame);
}

std::optional<MainQueue::Instant> LayoutWriter::writtenAt(WindowId window) const {
    const auto found = written_.find(window);
    return found == written_.end() ? std::nullopt : found->second.at;
}

} // namespace quillmere
