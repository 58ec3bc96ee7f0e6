#pragma once

#include "core/BSPTree.h"
#include "core/FrameAnimation.h"
#include "core/Geometry.h"
#include "core/WindowId.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityDisplay.h"
#include "platform/LearnedMinimumSizes.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "system/Spaces.h"
#include "wm/LayoutWriterTarget.h"
#include "wm/Layouts.h"
#include "wm/TrackedWindows.h"
#include "wm/WrittenFrame.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quillmere {

// Writes the layouts to the screen. A write of a Space runs up to maximumPasses passes: each fits the layout
// to the minimum sizes known, writes every tracked window not already on its tile, reads the frames back and
// learns minimum sizes from them; only a pass that learned something is followed by another. When windows
// animate, the first pass glides, one step per tick of the main queue, and its exact write and the passes
// after follow the last step; a new write of the Space ends its glide where it stands. Applications with an
// enhanced user interface have it off while they are written, on a desktop whose applications have one.
// Keeps what it wrote to each window and what the window's client answered to it (WrittenFrame), so that the
// echo of a write can be told from a move by someone else, and only a client's own answer to the latest
// write teaches.
// Owned by the window manager; it reads the shared layouts, teaches the tracked windows their minimum sizes
// and asks the rest through LayoutWriterTarget. Main thread only.
class LayoutWriter {
  public:
    // At most this many passes of writing and learning minimum sizes per write.
    static constexpr int maximumPasses = 3;

    // What it remembers of a window goes when the window is forgotten. Without `enhancedUserInterface`
    // the desktop's applications have none, and no write asks them for it. `desktopLearned`, where the
    // desktop learns minimum sizes itself, forgets them where the writer forgets its own.
    LayoutWriter(LayoutWriterTarget& target, Layouts& layouts, TrackedWindows& tracked,
                 Accessibility& accessibility, AccessibilityDisplay& accessibilityDisplay, Spaces& spaces,
                 MainQueue& queue, bool enhancedUserInterface, LearnedMinimumSizes* desktopLearned);
    ~LayoutWriter();
    // Queued glide steps hold this object.
    LayoutWriter(const LayoutWriter&) = delete;
    LayoutWriter& operator=(const LayoutWriter&) = delete;

    // Lays one Space out: `skipping` keeps a window where it is, and without `learning` nothing animates and
    // no minimum size is learned.
    void write(SpaceId space, std::optional<WindowId> skipping, bool learning);
    // Lays one Space out where its geometry is already known.
    void write(SpaceId space, const SpaceGeometry& geometry, std::optional<WindowId> skipping, bool learning);
    // Ends every glide where it stands.
    void cancelAnimations();
    bool isAnimated(WindowId window) const;
    // Some Space's windows glide to their tiles.
    bool isAnimating() const { return !animations_.empty(); }

    // The frame last written to the window; none when it never was.
    std::optional<Rect> writtenFrame(WindowId window) const;
    // When a write last changed the window's frame; none when no write had to.
    std::optional<MainQueue::Instant> writtenAt(WindowId window) const;
    // A window seen smaller than the minimum size learned of it, in a frame its client took, shows that size
    // was learned wrongly: it is forgotten, back to what the client declares. Answers whether it was.
    bool correctMinimumSize(WindowId window, const Rect& seen);

    // What a window seen off its tile, placed as written, told.
    enum class Answer {
        // Nothing to keep: put back, unless it is a recent write's.
        none,
        // Its client's answer to the latest write needs more than the tile, which is learned as its minimum
        // size: laid out again, it keeps that and the others give way.
        learned,
        // Its client answered the same tile with the same size twice: that size is its size in the tile, and
        // it is not written again until the tile changes, it is asked again, or it stands in another size.
        kept,
        // It stands over the whole area, maximized by the user or its client: no answer to any tile, however
        // soon after a write it comes.
        maximized,
    };
    // Reads `seen`, inside `area` (none when unknown), as an answer to the latest write where it is the
    // client's own: only the first size the client gives after a write answers it, however late.
    Answer answer(WindowId window, const Rect& seen, const std::optional<Rect>& area);
    // The window stands in its tile, as its client could size itself in it; unless the desktop shows the
    // frame before the client answered, that answers the write, and what it answered before is forgotten.
    bool standsInTile(WindowId window, const Rect& seen, bool frameAsked);
    // The user moves or resizes the window by hand: nothing it does answers a write until it is written
    // again.
    void inUsersHands(WindowId window);
    // The next write of the Space's windows asks their clients again, whatever they answered before, and the
    // minimum sizes learned of them, here and by the desktop, are forgotten, back to what their clients
    // declare: a size learned wrongly always has a way out.
    void askAgain(SpaceId space);
    // The window stands in the frame its client answered its tile with, which was kept.
    bool standsAsAnswered(WindowId window, const Rect& seen) const;

  private:
    // One write under way: its pass, and where it writes.
    struct Run {
        SpaceId space = 0;
        std::optional<WindowId> skipping;
        bool learning = true;
        bool animated = false;
        Rect area;
        double gap = 0;
        int pass = 1;
        SignpostIntervalState interval;
    };

    // Windows gliding to the frames of a write's first pass, one step per tick of the main queue.
    struct Animation {
        Run run;
        FrameMap target;
        FrameAnimation moves;
        // Applications whose enhanced user interface is off until the glide ends.
        std::vector<std::int32_t> enhancedPids;
        MainQueue::Instant began;
        TaskToken nextStep;
        SignpostIntervalState interval;
    };

    void write(SpaceId space, const SpaceGeometry& geometry, const Desktops& desktops,
               std::optional<WindowId> skipping, bool learning);
    void runPasses(Run run);
    bool learnAfterWrite(Run& run, const FrameMap& frames, const FrameMap& before);
    void finish(const Run& run);
    FrameMap writeTiles(const FrameMap& frames);
    FrameMap writeFrames(const FrameMap& frames);
    std::vector<std::int32_t> suspendEnhancedUserInterface(const FrameMap& frames);
    void restoreEnhancedUserInterface(const std::vector<std::int32_t>& pids);
    bool learnMinimumSizes(const FrameMap& frames, const FrameMap& before, const Rect& area);
    void logMinimumSize(WindowId id, Size size);
    // What the window's client declares as its smallest size; none when it declares none.
    Size declaredMinimumSize(const AXWindow& window);

    // The glide of the first pass.
    bool startAnimation(const Run& run, const FrameMap& frames);
    void stepAnimation(SpaceId space);
    void cancelAnimation(SpaceId space);

    LayoutWriterTarget& target_;
    Layouts& layouts_;
    TrackedWindows& tracked_;
    Accessibility& ax_;
    AccessibilityDisplay& accessibilityDisplay_;
    Spaces& spaces_;
    MainQueue& queue_;
    const bool enhancedUserInterface_;
    LearnedMinimumSizes* const desktopLearned_;

    std::map<WindowId, WrittenFrame> written_;
    std::map<SpaceId, Animation> animations_;
};

} // namespace quillmere
