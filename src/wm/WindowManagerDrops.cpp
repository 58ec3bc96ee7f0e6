/*
 * Turns drags and resizes by the user into layout edits. dropTarget works on a copy of the layout
 * of the Space under the pointer, adding the dragged window when it comes from another Space.
 * dropHighlight uses that copy only to preview the drop. drop moves the window across Spaces when
 * needed, performs the action on the stored layout, sends a swapped partner back, and explains a
 * stacked insert. userResized compares the window's actual frame with its laid-out frame and moves
 * each edge that shifted further than edgeMoveThreshold.
 */
#include "core/CommandWords.h"
#include "core/LengthUnit.h"
#include "wm/WindowManager.h"

#include <cmath>
#include <string>
#include <variant>

namespace quillmere {

namespace {

// The direction in the command words, as commands spell it.
std::string directionName(Direction direction) {
    return std::string(commandWords::write(commandWords::directions, direction));
}

// Log text for a drop action: swap with a window ID, or insert on a side of one.
std::string text(const DropAction& action) {
    if (const auto* swap = std::get_if<DropAction::Swap>(&action.value))
        return "swap with " + std::to_string(swap->with);
    const auto& insert = std::get<DropAction::Insert>(action.value);
    return "insert " + directionName(insert.side) + " of " + std::to_string(insert.beside);
}

// Whole points with the fraction dropped, as the notice tells sizes.
std::string points(double value) {
    // Truncation drops the fraction toward zero: 799.9 gives "799", and -3.7 gives "-3".
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace

// Full-screen Spaces take no drops: their windows are the system's to arrange.
std::optional<WindowManager::DropTarget> WindowManager::dropTarget(WindowId window, Point at) {
    // A window held in no layout has nowhere to return to, so it gets no drop target.
    const auto source = layoutSpace(window);
    if (!source)
        return std::nullopt;
    const Desktops desktops = spaces_.desktops();
    // The target is the current Space of the display under the point, not the Space the window
    // came from.
    const DisplaySpaces* display = desktops.display(at);
    if (!display || display->isFullScreen(display->current))
        return std::nullopt;
    const SpaceId target = display->current;
    const auto laidOut = geometry(target, desktops);
    if (!laidOut)
        return std::nullopt;
    // Only a copy: a preview or a refused drop leaves the stored layout untouched. A window from
    // another Space is added to the copy so the drop can be worked out as if it were already
    // there.
    SpaceLayout copy = layout(target);
    if (target != *source)
        copy.add(window, std::nullopt, std::nullopt, laidOut->area, laidOut->spacing.gap, false, 0.5,
                 tracked_.tileMinimumSizes());
    return DropTarget{target, std::move(copy), *display, *laidOut};
}

// The localized name of the window's application, or "window" when it is not tracked.
std::string WindowManager::dropName(WindowId other) {
    const AXWindow* tracked = tracked_.find(other);
    return tracked ? localizedName(tracked->pid) : "window";
}

std::optional<WindowManager::DropPreview> WindowManager::dropHighlight(WindowId dragging, Point at) {
    const auto target = dropTarget(dragging, at);
    if (!target)
        return std::nullopt;
    const Rect& area = target->geometry.area;
    // Without an outcome from the layout's drop, there is no tile to swap with or insert beside.
    if (const auto outcome = target->layout.drop(dragging, at, area, target->geometry.spacing.gap)) {
        if (const auto* insert = std::get_if<DropAction::Insert>(&outcome->action.value))
            return DropPreview{outcome->highlight, Overlay::Kind::insert(insert->side, dropName(insert->beside))};
        const WindowId with = std::get<DropAction::Swap>(outcome->action.value).with;
        // A swap into a hole previews as filling it, since a hole has no application to name.
        return DropPreview{outcome->highlight,
                           BSPTree::isHole(with) ? Overlay::Kind::fillHole() : Overlay::Kind::swap(dropName(with))};
    }
    // Across Spaces with no tile to hit, the whole area is highlighted as a move to that display.
    if (layoutSpace(dragging) != target->space)
        return DropPreview{area, Overlay::Kind::moveToDisplay(target->display.name())};
    return std::nullopt;
}

// A drop onto another display's Space moves the window there first, whatever the drop then does with it. A
// drop that does nothing puts the window back in its tile: the user's drag left it wherever it was let go.
void WindowManager::drop(WindowId window, Point at) {
    // A window held in no layout is left where it was dropped.
    const auto source = layoutSpace(window);
    if (!source)
        return;
    auto target = dropTarget(window, at);
    if (!target) {
        // No target still lays out the source Space, which writes the window back into its tile.
        layOut(*source);
        return;
    }
    const Rect area = target->geometry.area;
    const double gap = target->geometry.spacing.gap;
    const bool acrossSpaces = target->space != *source;
    std::optional<SpaceLayout::Slot> slot;
    if (acrossSpaces) {
        // The window's slot is read before the move, while the source layout still holds it.
        // sendBack uses it to put a swapped partner in the same place.
        slot = layouts_.storedLayout(*source)->slot(window);
        log(LogLevel::default_, "drop %u onto %{public}s", window, target->display.name());
        spaces_.move(window, target->space);
        relocate(window, *source, target->space);
    }
    // The drop is worked out on the copy and then performed on the stored layout of the target
    // Space.
    if (const auto outcome = target->layout.drop(window, at, area, gap)) {
        layouts_.edit(target->space,
                      [&](SpaceLayout& stored) { stored.perform(outcome->action, window, area, gap); });
        log(LogLevel::default_, "drop %u: %{public}s", window, text(outcome->action));
        // An insert may land the window in a stack, which is explained. A swap across Spaces with
        // a real window sends the partner back to the source Space, while a hole needs no return.
        if (std::holds_alternative<DropAction::Insert>(outcome->action.value))
            explainIfStacked(window, target->space);
        else if (const WindowId with = std::get<DropAction::Swap>(outcome->action.value).with;
                 acrossSpaces && !BSPTree::isHole(with))
            sendBack(with, target->space, *source, slot);
    }
    // The target Space is laid out whether or not the drop did anything, so a window dropped on no
    // tile goes back to it.
    layOut(target->space);
}

// Takes the window out of the layout of from, moves it to the Space to, and reinserts it at its
// old slot. If there is no slot or reinsert fails, it is added as a new tile; with no geometry, an
// empty area and a gap of 0 are used.
void WindowManager::sendBack(WindowId other, SpaceId from, SpaceId to, const std::optional<SpaceLayout::Slot>& slot) {
    layouts_.remove(other, from);
    spaces_.move(other, to);
    SpaceLayout copy = layout(to);
    if (!slot || !copy.reinsert(other, *slot)) {
        const auto laidOut = geometry(to, spaces_.desktops());
        copy.add(other, std::nullopt, std::nullopt, laidOut ? laidOut->area : Rect(),
                 laidOut ? laidOut->spacing.gap : 0, false, 0.5, tracked_.tileMinimumSizes());
    }
    layouts_.storeLayout(to, std::move(copy));
    layOut(to);
}

// The widest demand in the stack is the one that explains it.
void WindowManager::explainIfStacked(WindowId window, SpaceId space) {
    // Works on a normalized copy with the tile minimum sizes, so the stack found is the one the
    // layout will produce.
    const auto laidOut = geometry(space, spaces_.desktops());
    if (!laidOut)
        return;
    SpaceLayout copy = layout(space);
    copy.normalize(laidOut->area, laidOut->spacing.gap, tracked_.tileMinimumSizes());
    const std::vector<WindowId> stack = copy.tree.stack(window);
    if (stack.size() <= 1)
        return;
    const FrameMap frames = copy.frames(laidOut->area, laidOut->spacing.gap);
    const auto frame = frames.find(window);
    if (frame == frames.end())
        return;
    // Picks the member whose larger learned dimension is greatest. For 800×300 against 500×600,
    // 800 beats 600 and the first wins; on a tie the earlier member stays.
    std::optional<std::pair<WindowId, Size>> pick;
    for (const WindowId member : stack) {
        const auto minimum = tracked_.learnedMinimumSize(member);
        if (!minimum)
            continue;
        const Size size = *minimum;
        if (!pick || std::max(size.width, size.height) > std::max(pick->second.width, pick->second.height))
            pick = std::pair(member, size);
    }
    if (!pick)
        return;
    const AXWindow* tracked = tracked_.find(pick->first);
    const std::string name = tracked ? localizedName(tracked->pid) : "A window";
    const std::string unit(lengthUnit.in(services_.desktop.words));
    std::string reason;
    // A zero dimension is left out. Only a width of 800 gives "800 <unit> wide"; both give "… wide
    // and … tall".
    if (pick->second.width > 0)
        reason = points(pick->second.width) + " " + unit + " wide";
    if (pick->second.height > 0)
        reason += (reason.empty() ? "" : " and ") + points(pick->second.height) + " " + unit + " tall";
    const std::string notice = "No room to split: " + name + " needs to be at least " + reason;
    log(LogLevel::default_, "drop %u: stacked, %{public}s", window, notice);
    // The notice is flashed over the dropped window's own frame for stackNoticeSeconds.
    notice_.flash(frame->second, Overlay::Kind::refused(notice), stackNoticeSeconds);
}

std::optional<Size> WindowManager::learnedMinimumSize(WindowId id) const {
    return tracked_.learnedMinimumSize(id);
}

// Works out how far each edge moved between the frame the layout gives the window and its actual
// frame, and moves those edges in the stored layout.
void WindowManager::userResized(WindowId window, bool live) {
    const auto space = layoutSpace(window);
    if (!space)
        return;
    const auto laidOut = geometry(*space, spaces_.desktops());
    if (!laidOut)
        return;
    const FrameMap frames = layouts_.storedLayout(*space)->frames(laidOut->area, laidOut->spacing.gap);
    const auto expected = frames.find(window);
    const AXWindow* tracked = tracked_.find(window);
    if (expected == frames.end() || !tracked)
        return;
    const auto actual = tracked->frame(ax_);
    if (!actual)
        return;
    // The size the user gives it is no answer of its client's.
    writer_.inUsersHands(window);
    const Rect& was = expected->second;
    // Signed moves per edge. If the right edge is dragged from 1000 to 1100 and nothing else
    // changes, east is 100 and the other three are 0.
    const std::pair<Direction, double> moves[] = {{Direction::west, actual->minX() - was.minX()},
                                                  {Direction::east, actual->maxX() - was.maxX()},
                                                  {Direction::north, actual->minY() - was.minY()},
                                                  {Direction::south, actual->maxY() - was.maxY()}};
    layouts_.edit(*space, [&](SpaceLayout& layout) {
        for (const auto& [edge, by] : moves) {
            // Moves no greater than edgeMoveThreshold in size do not count, so an edge left in
            // place is never edited.
            if (std::abs(by) <= edgeMoveThreshold)
                continue;
            layout.moveEdge(edge, window, by, laidOut->area);
            if (!live)
                log(LogLevel::default_, "resize %u: %{public}s edge by %ld", window, directionName(edge),
                    static_cast<long>(std::lround(by)));
        }
    });
    // While live, the resized window is skipped in the write and learning is off, so writesNow
    // never defers it to the turn's gathering. The final call writes every window with learning
    // on.
    layOut(*space, live ? std::optional(window) : std::nullopt, !live);
}

} // namespace quillmere
