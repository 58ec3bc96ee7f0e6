/*
 * Simulates the system tile picker: starting it puts the focused window on one half of its display
 * and lays the other shown standard windows of that Desktop as shrunken slots down the other half;
 * ending it restores every frame and, when the click hit a candidate, pairs the two in a
 * full-screen Space. The open picker lives in world_.picker with an id, and queued glide steps
 * check that id so they stop once it ends or another starts.
 */
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedGlide.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Candidates reach their slots in two steps, at 100 and 200 ms.
constexpr auto glideStep = std::chrono::milliseconds(100);

bool isStandard(const sim::Window& window) {
    return window.role == "AXWindow" && window.subrole == "AXStandardWindow" && window.layer == 0;
}

} // namespace

// The picker opens only for a focused standard window alone on one Desktop that the display shows.
void SimulatedDesktop::startTilePicker(std::int32_t pid, bool left) {
    const sim::Application& owner = world_.apps.at(pid);
    sim::Window* first = owner.focusedWindow ? world_.window(*owner.focusedWindow) : nullptr;
    // Returns silently when a condition fails; an unknown pid throws from at().
    if (!first || !world_.isShown(*first) || first->onAllSpaces || first->spaces.size() != 1 ||
        world_.fullScreenSpace(*first))
        return;
    const SpaceId desktop = first->spaces.front();
    // Shared form: the display under the frame's centre; per display: the one whose list holds the
    // Desktop.
    const sim::Display* shownOn = world_.form == SpaceListForm::shared
                                      ? world_.displayAt(first->frame.center())
                                      : world_.displayHolding(desktop);
    if (!shownOn)
        return;

    const Rect area = shownOn->bounds;
    // An odd width gives the extra point to the right half, e.g. 1921 splits into 960 and 961.
    const double half = std::floor(area.width() / 2);
    const Rect leftHalf(area.minX(), area.minY(), half, area.height());
    const Rect rightHalf(area.minX() + half, area.minY(), area.width() - half, area.height());

    sim::TilePicker picker{world_.nextPicker++, first->number, left, {}, {}};
    picker.before.emplace(first->number, first->frame);
    std::vector<WindowId> candidates;
    // Candidates keep stacking order, front first, and fill slots top to bottom.
    for (WindowId number : world_.stacking) {
        const sim::Window& other = world_.windows.at(number);
        if (number != first->number && isStandard(other) && world_.isShown(other) &&
            std::ranges::find(other.spaces, desktop) != other.spaces.end())
            candidates.push_back(number);
    }
    const Rect offered = left ? rightHalf : leftHalf;
    // E.g. height 1080 with three candidates gives 360-point cells, each then inset by a tenth of
    // its width and height.
    const double cell = candidates.empty() ? 0 : offered.height() / static_cast<double>(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Rect slot(offered.minX(), offered.minY() + cell * static_cast<double>(i), offered.width(),
                        cell);
        picker.slots.emplace_back(candidates[i], slot.insetBy(slot.width() / 10, slot.height() / 10));
        picker.before.emplace(candidates[i], world_.windows.at(candidates[i]).frame);
    }
    world_.picker = std::move(picker);

    // The focused window jumps straight to its half; only the candidates glide.
    setFrame(*first, left ? leftHalf : rightHalf);
    for (int step = 1; step <= 2; ++step)
        queue_.after(glideStep * step, lifetime_.guarded([this, id = world_.picker->id, step] {
            moveCandidates(id, step / 2.0);
        }));
}

void SimulatedDesktop::moveCandidates(std::uint64_t picker, double share) {
    // A step for an ended or replaced picker does nothing.
    if (!world_.picker || world_.picker->id != picker)
        return;
    for (const auto& [number, slot] : world_.picker->slots)
        if (sim::Window* candidate = world_.window(number))
            setFrame(*candidate, sim::between(world_.picker->before.at(number), slot, share));
}

void SimulatedDesktop::endTilePicker(Point clickedAt) {
    // Expects an open picker; it is copied and cleared first so pending glide steps find no match.
    const sim::TilePicker picker = *world_.picker;
    world_.picker.reset();
    std::optional<WindowId> chosen;
    // The hit test uses the candidates' frames before they are restored, and the first slot
    // containing the click wins.
    for (const auto& [number, slot] : picker.slots)
        if (const sim::Window* candidate = world_.window(number);
            candidate && candidate->frame.contains(clickedAt)) {
            chosen = number;
            break;
        }
    for (const auto& [number, frame] : picker.before)
        if (sim::Window* involved = world_.window(number))
            setFrame(*involved, frame);
    const auto canPair = [this](WindowId number) {
        const sim::Window* paired = world_.window(number);
        return paired && !paired->onAllSpaces && paired->spaces.size() == 1 &&
               !world_.fullScreenSpace(*paired);
    };
    // Both windows must still exist and sit on one Desktop outside full screen.
    if (!chosen || !canPair(*chosen) || !canPair(picker.first))
        return;
    // The focused window goes first when it took the left half.
    makeFullScreen(picker.firstLeft ? std::vector{picker.first, *chosen}
                                    : std::vector{*chosen, picker.first});
}

} // namespace quillmere
