#pragma once

#include "core/BSPTree.h"
#include "core/FrameAnimation.h"
#include "core/Geometry.h"
#include "core/WindowId.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityDisplay.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "system/Spaces.h"
#include "wm/LayoutWriterTarget.h"
#include "wm/Layouts.h"
#include "wm/TrackedWindows.h"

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
// enhanced user interface have it off while they are written, on a desktop whose applications have one. Remembers the frame last written to each window
// and when a write last changed it, so that the echo of a write can be told from a move by someone else.
// Owned by the window manager; it reads the shared layouts, teaches the tracked windows their minimum sizes
// and asks the rest through LayoutWriterTarget. Main thread only.
class LayoutWriter {
  public:
    // At most this many passes of writing and learning minimum sizes per write.
    static constexpr int maximumPasses = 3;

    // What it remembers of a window goes when the window is forgotten. Without `enhancedUserInterface`
    // the desktop's applications have none, and no write asks them for it.
    LayoutWriter(LayoutWriterTarget& target, Layouts& layouts, TrackedWindows& tracked,
                 Accessibility& accessibility, AccessibilityDisplay& accessibilityDisplay, Spaces& spaces,
                 MainQueue& queue, bool enhancedUserInterface);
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
    // Lowers a learned minimum size to a frame the window was seen in; answers whether it did.
    bool correctMinimumSize(WindowId window, const Rect& seen);
    // A client that answers a write in its own time, after the pass read back, may keep more than its tile:
    // learns that as its minimum size, as a pass would have, and answers whether it did. Laid out again, the
    // window keeps its size and the others give way, where left so it would overlap its neighbour.
    bool learnsMinimumSizeFromLateAnswer(WindowId window, const Rect& seen, const Rect& area);
    // The window was seen at `seen`, placed as written but in another size, and is to be written again.
    // Only the first size its client gives after a write answers that write, however late; a size it takes
    // once it has answered is its own doing, forgets what it answered before and is put back. A client that
    // answers two writes of the same tile with the same size has given its answer, whatever its cells: the
    // second time, the size is taken as the window's in its tile, and the window is not written again until
    // the tile changes, it is asked again, or it stands in another size. Answers whether it took it.
    bool takeAnswer(WindowId window, const Rect& seen);
    // The window's client put it in its tile: that answers the write, and what it answered before is
    // forgotten.
    void standsInTile(WindowId window);
    // The next write of the Space's windows asks their clients again, whatever they answered before.
    void askAgain(SpaceId space);
    // The window stands in the frame its client answered its tile with, which was taken.
    bool standsAsAnswered(WindowId window, const Rect& seen) const;

  private:
    struct Written {
        Rect frame;
        // The frame written before, which a window may take on only after this one is written; none once
        // the same frame is written again.
        std::optional<Rect> earlier;
        // When the window was last really written; none when it never had to be.
        std::optional<MainQueue::Instant> at;
        // Whether its client has yet to answer the last write; what it answered a write of `frame` with,
        // and the answer taken when it answered a later write so again.
        bool awaitsAnswer = false;
        std::optional<Rect> answered;
        std::optional<Rect> answer;
    };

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
    static bool standsAsAnswered(const Written& written, const Rect& seen);
    static bool placedAsAsked(const Rect& seen, const Rect& asked);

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

    std::map<WindowId, Written> written_;
    std::map<SpaceId, Animation> animations_;
};

} // namespace quillmere
