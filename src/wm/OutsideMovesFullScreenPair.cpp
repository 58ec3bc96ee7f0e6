/*
 * Pairs the focused tile with a partner in a split full-screen Space made by the system's own
 * tiling. pairFullScreen checks that the focused window is tiled and has a partner, then marks its
 * Space as pairing so that moved() skips it. It asks the system to tile the focused window to one
 * side, and finishPair has the picker choose the partner for the other half. The picker's guarded
 * answer ends the pairing, and shows a hint when no thumbnail was chosen.
 */
#include "platform/Log.h"
#include "wm/OutsideMoves.h"

namespace quillmere {

namespace {

constexpr double refusalSeconds = 3;
// Finding the partner's thumbnail takes the user longer than reading a refusal.
constexpr double hintSeconds = 4;

} // namespace

// The system makes the split full-screen Space; the layouts stay as they are, and the Space change that
// follows is handled like any other.
CommandOutcome OutsideMoves::pairFullScreen() {
    const auto window = target_.focusedWindow();
    if (!window)
        return Refusal::NoFocusedWindow{};
    const auto space = layouts_.layoutSpace(window->id);
    const SpaceLayout* layout = space ? layouts_.storedLayout(*space) : nullptr;
    if (!layout || !layout->tree.contains(window->id))
        return Refusal::NotTiled{};
    const Desktops desktops = spaces_.desktops();
    const auto laidOut = target_.geometry(*space, desktops);
    // Without a known geometry the map stays empty, so the check below refuses with NoPairPartner.
    const FrameMap tiles = laidOut ? layout->frames(laidOut->area, laidOut->spacing.gap) : FrameMap{};
    const auto partner = laidOut ? pairPartner(*layout, window->id, laidOut->area) : std::nullopt;
    const auto partnerWindow = partner ? tracked_.window(*partner) : std::nullopt;
    if (!partnerWindow || !tiles.contains(window->id) || !tiles.contains(*partner))
        return Refusal::NoPairPartner{window->id};

    const Rect& tile = tiles.at(window->id);
    // Equal centres, as with tiles stacked one above the other, put the focused window on the
    // left.
    const bool left = tile.midX() <= tiles.at(*partner).midX();
    const std::string app = target_.localizedName(window->pid);
    // Set before the request, so the system's own moves while it tiles are not collected as
    // outside moves; a refusal clears it at once.
    pairing_ = *space;
    if (!fullScreen_.tile(window->pid, left)) {
        pairing_.reset();
        const Refusal refusal = Refusal::NoFullScreenTile{app};
        notice_.flash(tile, Overlay::Kind::refused(refusal.text()), refusalSeconds);
        return refusal;
    }
    log(LogLevel::default_, "fullscreen pair: %u %{public}s beside %u %{public}s", window->id,
        std::string(left ? "left" : "right"), *partner, target_.localizedName(partnerWindow->pid));
    // Pressing the item has begun a Space change, so the display is read anew.
    const Desktops afterPress = spaces_.desktops();
    // When the Space's display can no longer be found, no picker is started and the pairing ends,
    // but the command still counts as begun.
    if (const DisplaySpaces* display = afterPress.display(*space))
        finishPair(*partnerWindow, display->frame, left);
    else
        pairing_.reset();
    return {};
}

// A sibling that is one real window is the partner; otherwise the nearest neighbour, east first.
std::optional<WindowId> OutsideMoves::pairPartner(const SpaceLayout& layout, WindowId focused,
                                                  const Rect& area) const {
    // Only a split with exactly one sibling that is not a hole gives the partner directly.
    if (const auto slot = layout.slot(focused))
        if (const auto* tiled = std::get_if<SpaceLayout::Slot::Tiled>(&slot->value))
            if (const auto* split = std::get_if<BSPTree::Slot::Split>(&tiled->slot.value);
                split && split->siblings.size() == 1 && !BSPTree::isHole(split->siblings.front()))
                return split->siblings.front();
    // The first direction with a neighbour wins.
    for (Direction toward : {Direction::east, Direction::west, Direction::south, Direction::north})
        if (const auto neighbour = layout.neighbor(focused, toward, area))
            return neighbour;
    return std::nullopt;
}

void OutsideMoves::finishPair(const AXWindow& partner, const Rect& farHalfOf, bool left) {
    const double halfWidth = farHalfOf.width() / 2;
    // The partner takes the half away from the focused window: for a frame at x 0 and 1440 wide,
    // left gives x 720 and width 720, right gives x 0.
    const Rect farHalf(left ? farHalfOf.midX() : farHalfOf.minX(), farHalfOf.minY(), halfWidth,
                       farHalfOf.height());
    const std::string app = target_.localizedName(partner.pid);
    fullScreen_.choose(
        partner.id, farHalf, lifetime_.guarded([this, id = partner.id, farHalf, app](bool chosen) {
            // Cleared on every answer, chosen or not; the guard skips all of this once the object
            // is gone.
            pairing_.reset();
            if (chosen)
                return;
            log(LogLevel::default_, "fullscreen pair: no thumbnail for %u to choose", id);
            notice_.flash(farHalf, Overlay::Kind::hint("Choose " + app + " to finish"), hintSeconds);
        }));
}

} // namespace quillmere
