/*
 * Gives tests direct reach into a WindowManager's internal state, for cases that neither its
 * snapshot nor the desktop can show. Most members forward one lookup or call to a member of the
 * manager and report what it finds. A few change that state instead, so a test can stage a case
 * before driving the manager. The probe holds only a reference, so the manager must outlive it.
 */
#pragma once

#include "wm/WindowManager.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere {

// Looks inside a window manager for tests, where neither its snapshot nor the desktop shows enough.
class WindowManagerProbe {
  public:
    explicit WindowManagerProbe(WindowManager& manager) : manager_(manager) {}

    // at() throws std::out_of_range when the space has no layout, so a test can only edit a space
    // the manager already lays out.
    SpaceLayout& editLayout(SpaceId space) { return manager_.layouts_.bySpace.at(space); }
    bool observes(std::int32_t pid) const { return manager_.tracking_.observers.contains(pid); }
    bool sawFullScreen(std::int32_t pid) const { return manager_.tracking_.fullScreenPIDs.contains(pid); }
    bool hasSavedSlot(WindowId window) const { return manager_.tracking_.savedSlots.contains(window); }
    // Overwrites any minimum already known for the window.
    void learnMinimumSize(WindowId window, Size size) { manager_.layouts_.minimumSizes[window] = size; }
    // True only while the writer still keeps a frame for the window.
    bool wasWritten(WindowId window) const { return manager_.writer_.writtenFrame(window).has_value(); }
    std::optional<MainQueue::Instant> writtenAt(WindowId window) const {
        return manager_.writer_.writtenAt(window);
    }
    const std::set<WindowId>& collectedMoves() const { return manager_.outsideMoves_.collected(); }
    void forgetWrite(WindowId window) { manager_.writer_.forget(window); }
    // Runs the manager's own adoption for the space and returns its answer unchanged.
    bool adoptArrangement(SpaceId space) { return manager_.outsideMoves_.adoptArrangement(space); }
    const std::vector<SpaceId>* owed(const std::string& app) const { return manager_.profiles_.owed(app); }
    bool isSettled(SpaceId space) const { return manager_.history_.settledSpaces.contains(space); }
    std::size_t pendingSessionSpaces() const { return manager_.session_.pendingSpaces(); }
    std::optional<SpaceId> previousSpace(const std::string& display) const {
        const auto found = manager_.history_.previousSpace.find(display);
        // None when no previous space is recorded for that display name.
        return found == manager_.history_.previousSpace.end() ? std::nullopt : std::optional(found->second);
    }

    void restore(const SpaceSnapshot& snapshot, SpaceId space, const std::map<WindowRef, WindowId>& live) {
        manager_.restore(snapshot, space, live);
    }

    // The flag is passed on as is to choose which inventory the manager builds.
    std::vector<InventoryWindow> inventory(bool fullScreen) { return manager_.allWindowsWithBounds(fullScreen); }
    std::map<WindowId, Rect> windowBounds() { return manager_.windowBounds(); }

  private:
    // A reference, so it is the manager's live state that the probe reads and changes.
    WindowManager& manager_;
};

} // namespace quillmere
