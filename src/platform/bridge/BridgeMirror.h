#pragma once

#include "core/WindowId.h"
#include "platform/MainQueue.h"
#include "platform/bridge/AskedFrames.h"
#include "platform/bridge/BridgeSnapshot.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// What happened in KWin, as the interfaces tell it: a change that a snapshot or event made to the mirror.
struct MirrorChange {
    enum class Kind {
        windowCreated,
        windowDestroyed,
        moved,
        resized,
        minimized,
        restored,
        titleChanged,
        activated,
        // The desktops were added, removed or renamed.
        desktopsChanged,
        currentDesktopChanged,
        outputsChanged,
        shortcutPressed,
        // The user moves or resizes the window with the pointer: its button went down, the pointer moved,
        // the button came up.
        dragStarted,
        dragMoved,
        dragFinished,
        // The latest frame asked of the window is owed again: the compositor took back what it had made of
        // it, or it did not show it in time.
        frameOwed,
        // A session began, after the changes its snapshot made: what was sent before reached no bridge.
        sessionBegan,
        // The session ended while Quillmere goes on: until the next begins, the compositor hears no request
        // and tells nothing of what it does.
        sessionEnded,
        // How long the user had given the compositor no input, which the bridge told with the desktops:
        // told before what changed of those.
        userIdle,
    };
    Kind kind = Kind::windowCreated;
    WindowId window = 0;
    std::int32_t pid = 0;
    // The shortcut's name.
    std::string name;
    // How long the user had given no input (userIdle).
    MainQueue::Duration idle{};
    friend bool operator==(const MirrorChange&, const MirrorChange&) = default;
};

// KWin's state as the bridge last reported it, kept so that the interfaces answer reads at once, without a
// call into the compositor. KWin's window ids (UUID texts) get window numbers made from the id itself, so
// that a Quillmere started again finds the same numbers for the same windows, as on X11. A desktop whose id
// is a number from 1 (GNOME's workspaces, KWin 5.27's desktops) is the Space of that number, so that a
// Quillmere started again finds the Spaces its session names; other desktops get the next Space id free,
// in the order first seen. A Space id is never given to another desktop while the process runs.
//
// A write is a request that KWin carries out later; until KWin shows the window standing as asked, reads
// answer the frame the write asked for, clamped to the window's smallest size, as the Mac answers a read
// that follows a write (AskedFrames). A window's smallest size is the larger of what its client declared and
// what it kept when asked for less.
class BridgeMirror {
  public:
    struct Window {
        BridgeWindow reported;
        WindowId number = 0;
        AskedFrames asks;
    };

    // Replaces everything (a bridge started, or started again); the changes tell what differs.
    std::vector<MirrorChange> apply(const BridgeSnapshot& snapshot);
    std::vector<MirrorChange> apply(const BridgeEvent::Any& event);
    // KWin went away: what it last said stays, so that what is saved still names its windows, until a
    // snapshot replaces it.
    void disconnect() { connected_ = false; }

    bool connected() const { return connected_; }

    const Window* window(WindowId number) const;
    const Window* window(const std::string& id) const;
    std::optional<WindowId> number(const std::string& id) const;
    // The window of process `pid` that the change showed or gave another title: how the application finds
    // its own windows, by their titles. None for any other change.
    const Window* shownOrRetitled(const MirrorChange& change, std::int32_t pid) const;
    // What reads answer: the frame asked while it is owed, else the reported one.
    Rect frame(const Window& window) const;
    bool owesFrame(const Window& window) const;
    Size smallestSize(const Window& window) const;
    void expect(WindowId number, const Rect& frame, MainQueue::Instant now);
    // Reads answer the window's smallest size without what the bridge learned of it, as the bridge tells it
    // once it has forgotten that too: whether it had learned any.
    bool forgetLearnedMinimumSize(WindowId number);
    // Looks again at the windows whose frames asked are due to be, telling what reads answer differently
    // and which frames are owed again.
    std::vector<MirrorChange> lapse(MainQueue::Instant now);
    // When the next window is to be looked at again; none while no frame asked is owed.
    std::optional<MainQueue::Instant> nextLapse() const;

    // Bottom to top, every window KWin manages.
    std::vector<const Window*> stacking() const;
    std::vector<WindowId> windowsOf(std::int32_t pid) const;
    std::optional<WindowId> activeWindow() const;

    const std::vector<BridgeDesktop>& desktops() const { return desktops_; }
    std::optional<std::string> currentDesktop() const;
    std::optional<SpaceId> space(const std::string& desktop) const;
    std::optional<std::string> desktop(SpaceId space) const;

    const std::vector<BridgeOutput>& outputs() const { return outputs_; }
    Point pointer() const { return pointer_; }
    // Where the pointer was sent, until the bridge tells where it went.
    void expectPointer(Point point) { pointer_ = point; }
    // The window the user moves or resizes with the pointer, whose button is held meanwhile.
    std::optional<WindowId> dragged() const { return dragged_; }

  private:
    WindowId numberFor(const std::string& id);
    SpaceId spaceFor(const std::string& desktop);
    void add(const BridgeWindow& window, std::vector<MirrorChange>& changes);
    void change(const BridgeWindow& window, std::vector<MirrorChange>& changes);
    // What reads answer of the window changed from `before`, its smallest size from `smallestBefore`.
    void tellReadChange(const Window& window, const Rect& before, Size smallestBefore,
                        std::vector<MirrorChange>& changes) const;
    void remove(const std::string& id, std::vector<MirrorChange>& changes);
    void activate(const std::optional<std::string>& id, std::vector<MirrorChange>& changes);
    void setDesktops(std::vector<BridgeDesktop> desktops, const std::string& current,
                     std::vector<MirrorChange>& changes);

    bool connected_ = false;
    std::map<std::string, Window> windows_;
    std::vector<std::string> stacking_;
    std::optional<std::string> active_;
    std::vector<BridgeDesktop> desktops_;
    std::string current_;
    std::vector<BridgeOutput> outputs_;
    Point pointer_;
    std::optional<WindowId> dragged_;

    std::map<std::string, WindowId> numbers_;
    std::map<WindowId, std::string> ids_;
    WindowId nextNumber_ = 1;
    std::map<std::string, SpaceId> spaces_;
    SpaceId nextSpace_ = 1;
};

} // namespace quillmere
