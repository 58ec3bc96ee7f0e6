/*
 * Writes a Space's fitted frames to its windows through accessibility, and learns minimum sizes
 * from what the clients do with them. A write resolves the Space's geometry and ends any glide of
 * it. runPasses then loops: fit the layout with the known minimum sizes, drop the skipped window,
 * hand off to a glide or write the tiles, then learn from the read-backs. It loops only while
 * learning changed something and fewer than maximumPasses passes ran. written_ keeps one
 * WrittenFrame per written window; answer, standsInTile, inUsersHands and askAgain read and update
 * it between writes.
 */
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
                           MainQueue& queue, bool enhancedUserInterface, LearnedMinimumSizes* desktopLearned)
    : target_(target), layouts_(layouts), tracked_(tracked), ax_(accessibility),
      accessibilityDisplay_(accessibilityDisplay), spaces_(spaces), queue_(queue),
      enhancedUserInterface_(enhancedUserInterface), desktopLearned_(desktopLearned) {
    // Forgetting a tracked window drops its WrittenFrame too, so written_ never keeps state for a
    // window the tracker has let go.
    tracked_.onForget([this](WindowId window) { written_.erase(window); });
}

LayoutWriter::~LayoutWriter() {
    // Queued glide steps hold this object, so every pending step is cancelled before it is
    // destroyed.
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
    // Only the geometry comes from the caller; the desktops are read afresh.
    write(space, geometry, spaces_.desktops(), skipping, learning);
}

void LayoutWriter::write(SpaceId space, const SpaceGeometry& geometry, const Desktops& desktops,
                         std::optional<WindowId> skipping, bool learning) {
    // A glide still running for this Space ends where it stands before the new write starts.
    cancelAnimation(space);
    Run run{.space = space, .skipping = skipping, .learning = learning};
    run.interval = signposter.beginInterval("Layout");
    run.area = geometry.area;
    run.gap = geometry.spacing.gap;
    const std::vector<SpaceId> visible = desktops.visible();
    // Only a learning write of a visible Space glides, and only when the target animates windows;
    // any other write is done in a single step.
    run.animated =
        target_.animatesWindows() && learning && std::ranges::find(visible, space) != visible.end();
    runPasses(run);
}

void LayoutWriter::runPasses(Run run) {
    for (;;) {
        // Each pass refits with the tracker's current minimum sizes, so a size learned in one pass
        // changes the frames of the next; no fit ends the run without a write.
        std::optional<FrameMap> frames = layouts_.fitLayout(run.space, run.area, run.gap, tracked_.tileMinimumSizes());
        if (!frames)
            break;
        // The skipped window keeps its frame because it is dropped from the fit before anything is
        // written.
        if (run.skipping)
            frames->erase(*run.skipping);
        // Once a glide starts, this call returns without finishing; the exact write and the passes
        // after it follow the glide's last step.
        if (run.animated && startAnimation(run, *frames))
            return;
        const FrameMap before = writeTiles(*frames);
        if (!learnAfterWrite(run, *frames, before))
            break;
    }
    finish(run);
}

bool LayoutWriter::learnAfterWrite(Run& run, const FrameMap& frames, const FrameMap& before) {
    // Learning still runs on the last pass. Starting at 1, pass 1 can go on to 2 and pass 2 to 3,
    // but after pass 3 the check 3 >= maximumPasses stops the loop, even when that pass learned.
    if (!run.learning || !learnMinimumSizes(frames, before, run.area) || run.pass >= maximumPasses)
        return false;
    ++run.pass;
    // Later passes never glide: they correct the frames in a single step.
    run.animated = false;
    return true;
}

void LayoutWriter::finish(const Run& run) {
    // The target is told only when the written Space is the active one, using the desktops as read
    // after the write.
    if (const Desktops desktops = spaces_.desktops(); desktops.activeSpace() == run.space)
        target_.activeSpaceWritten(run.space, desktops, run.area, run.gap);
    signposter.endInterval("Layout", run.interval);
}

FrameMap LayoutWriter::writeTiles(const FrameMap& frames) {
    // Enhanced user interface is off only around the frame writes, and it is switched back on only
    // for the applications that had it on.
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
        const auto current = tracked->frame(ax_);
        // A window whose frame cannot be read gets no entry in before, so learning later treats it
        // as not in place. The write is skipped when WrittenFrame finds nothing to change.
        if (current)
            before.emplace(id, *current);
        // What took is read back by the pass that follows; that is where refusals are learned from.
        if (written_[id].write(frame, current, now))
            (void)ax_.setFrame(tracked->element, frame);
    }
    return before;
}

// Applications with an enhanced user interface (switched on by assistive tools) animate and second-guess
// every frame written to them, so it is off while the manager writes.
std::vector<std::int32_t> LayoutWriter::suspendEnhancedUserInterface(const FrameMap& frames) {
    if (!enhancedUserInterface_)
        return {};
    // A set, so an application with several windows is checked and switched only once.
    std::set<std::int32_t> pids;
    for (const auto& [id, frame] : frames)
        if (const auto tracked = tracked_.window(id))
            pids.insert(tracked->pid);
    std::vector<std::int32_t> suspended;
    for (std::int32_t pid : pids) {
        const AXElement application = ax_.applicationElement(pid);
        // Only an answer of true switches it off and records the pid; any other answer leaves the
        // application alone.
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
// apply the write later. A window known to stand where it was asked is read only for its learned size.
bool LayoutWriter::learnMinimumSizes(const FrameMap& frames, const FrameMap& before, const Rect& area) {
    bool learned = false;
    for (const auto& [id, asked] : frames) {
        const auto tracked = tracked_.window(id);
        if (!tracked)
            continue;
        const auto earlier = before.find(id);
        // A window is in place when its frame before the write already matched the asked frame in
        // whole pixels; that earlier frame then serves as the actual one without reading the
        // window again.
        const bool wasInPlace = earlier != before.end() && earlier->second.integral() == asked.integral();
        const auto facts = wasInPlace ? std::nullopt : tracked->facts(ax_);
        const auto actual = wasInPlace ? std::optional(earlier->second) : facts ? facts->frame : std::nullopt;
        if (!actual)
            continue;
        // Correcting a wrongly learned size counts as learning, and it skips raising that window's
        // size in the same pass.
        if (correctMinimumSize(id, *actual)) {
            learned = true;
            continue;
        }
        const auto written = written_.find(id);
        // Only a read-back that WrittenFrame accepts as the client's answer to the latest write
        // can raise a size; a window in place has no facts, so it is passed over here.
        if (!facts || written == written_.end() || !written->second.answeredBy(*actual, *facts, area))
            continue;
        const MinimumSizeReading reading{
            .asked = asked,
            .actual = *actual,
            .before = earlier != before.end() ? std::optional(earlier->second) : std::nullopt,
            .earlierWrite = written->second.earlier()};
        // The size already learned, or a zero size when none is known, is the base; a result is
        // remembered, logged and marks the pass as having learned.
        const auto raised =
            taughtMinimumSize(reading, tracked_.learnedMinimumSize(id).value_or(Size()), area);
        if (!raised)
            continue;
        tracked_.rememberMinimumSize(id, *raised);
        logMinimumSize(id, *raised);
        learned = true;
    }
    return learned;
}

void LayoutWriter::logMinimumSize(WindowId id, Size size) {
    log(LogLevel::default_, "window %u minimum size %ldx%ld", id, static_cast<std::int64_t>(size.width),
        static_cast<std::int64_t>(size.height));
}

Size LayoutWriter::declaredMinimumSize(const AXWindow& window) {
    const auto facts = window.facts(ax_);
    // A zero size stands both for no declared minimum and for facts that could not be read.
    return facts ? facts->limits.minimum.value_or(Size()) : Size();
}

// A frame the desktop shows before the client has answered is no size the client took, and neither is one it
// was left in after waiting in vain.
bool LayoutWriter::correctMinimumSize(WindowId window, const Rect& seen) {
    const auto old = tracked_.learnedMinimumSize(window);
    const auto tracked = tracked_.window(window);
    // There is nothing to correct without a learned size, or once the window is no longer tracked.
    if (!old || !tracked)
        return false;
    const auto facts = tracked->facts(ax_);
    if (!facts || facts->frameAsked || facts->frameUnanswered)
        return false;
    const Size declared = facts->limits.minimum.value_or(Size());
    // Per side, for example with 800 learned, 400 declared and 600 seen, 600 plus refusalTolerance
    // below 800 drops the side to min(600, 400) = 400; a seen side within the tolerance of 800
    // keeps 800.
    const auto side = [](double seen, double learned, double declared) {
        return seen + refusalTolerance < learned ? std::min(seen, declared) : learned;
    };
    const Size corrected{side(seen.width(), old->width, declared.width),
                         side(seen.height(), old->height, declared.height)};
    // Only a real change is stored and logged.
    if (corrected == *old)
        return false;
    tracked_.rememberMinimumSize(window, corrected);
    logMinimumSize(window, corrected);
    return true;
}

LayoutWriter::Answer LayoutWriter::answer(WindowId window, const Rect& seen,
                                          const std::optional<Rect>& area) {
    const auto found = written_.find(window);
    const auto tracked = tracked_.window(window);
    if (found == written_.end() || !tracked)
        return Answer::none;
    WrittenFrame& written = found->second;
    const auto facts = tracked->facts(ax_);
    // A frame covering the whole area is checked first: it marks the write as not answered and
    // reports maximized, however recent the write is.
    if (area && WrittenFrame::coversArea(seen, *area)) {
        written.notAnswered(seen);
        return Answer::maximized;
    }
    // With no known area, no facts, or a frame WrittenFrame does not accept as the client's
    // answer, the frame is noted as not answering and nothing is learned.
    if (!area || !facts || !written.answeredBy(seen, *facts, *area)) {
        written.notAnswered(seen);
        return Answer::none;
    }
    const MinimumSizeReading reading{
        .asked = written.frame(), .actual = seen, .before = std::nullopt, .earlierWrite = written.earlier()};
    if (const auto raised =
            taughtMinimumSize(reading, tracked_.learnedMinimumSize(window).value_or(Size()), *area)) {
        // The window is recorded as standing in its tile, and the raised size is remembered and
        // logged.
        written.standsInTile();
        tracked_.rememberMinimumSize(window, *raised);
        logMinimumSize(window, *raised);
        return Answer::learned;
    }
    // A frame with the written size in whole pixels differs only in position, so there is nothing
    // to keep; another size is kept only when WrittenFrame::take accepts it.
    if (seen.integral().size == written.frame().integral().size)
        return Answer::none;
    return written.take(seen) ? Answer::kept : Answer::none;
}

bool LayoutWriter::standsInTile(WindowId window, const Rect& seen, bool frameAsked) {
    const auto found = written_.find(window);
    // Only a frame WrittenFrame recognises as the echo of its write counts as standing in the
    // tile.
    if (found == written_.end() || !found->second.echoedBy(seen))
        return false;
    // A frame the desktop asked for is recognised but is not recorded as the client's answer.
    if (!frameAsked)
        found->second.standsInTile();
    return true;
}

void LayoutWriter::inUsersHands(WindowId window) {
    if (const auto found = written_.find(window); found != written_.end())
        found->second.inUsersHands();
}

void LayoutWriter::askAgain(SpaceId space) {
    for (const AXWindow& window : tracked_.windows()) {
        // Only windows laid out in this Space are asked again.
        if (layouts_.layoutSpace(window.id) != space)
            continue;
        if (const auto found = written_.find(window.id); found != written_.end())
            found->second.askAgain();
        // Else what the desktop learned would come back as the client's own.
        if (desktopLearned_)
            desktopLearned_->forgetMinimumSize(window.id);
        // The learned size falls back to the declared one, and is logged, only when the two
        // differ; a window with nothing learned is left alone.
        const auto learned = tracked_.learnedMinimumSize(window.id);
        const Size declared = declaredMinimumSize(window);
        if (!learned || *learned == declared)
            continue;
        tracked_.rememberMinimumSize(window.id, declared);
        logMinimumSize(window.id, declared);
    }
}

bool LayoutWriter::standsAsAnswered(WindowId window, const Rect& seen) const {
    const auto found = written_.find(window);
    return found != written_.end() && found->second.standsAsAnswered(seen);
}

std::optional<Rect> LayoutWriter::writtenFrame(WindowId window) const {
    const auto found = written_.find(window);
    return found == written_.end() ? std::nullopt : std::optional(found->second.frame());
}

std::optional<MainQueue::Instant> LayoutWriter::writtenAt(WindowId window) const {
    const auto found = written_.find(window);
    // at() is itself optional: it is none when no write changed the frame.
    return found == written_.end() ? std::nullopt : found->second.at();
}

} // namespace quillmere
