/*
 * Settles each Space the first time it is seen. A session record for the Space is restored if it
 * can be; otherwise the on-screen arrangement may be adopted. Restoring pulls the snapshot's
 * windows out of any other layout, rebuilds the Space's layout from the snapshot, and appends
 * windows the old layout held that the snapshot lacks. The Space is then laid out, followed by
 * each Space that lost a window. adoptOnScreen reconciles membership first, then adopts the
 * arrangement of each visible Space.
 */
#include "wm/WindowManager.h"

namespace quillmere {

namespace {

// How the restore log names each reference: "app#n=id", or why it waits.
std::string describeReferences(const SpaceSnapshot& snapshot, const std::map<WindowRef, WindowId>& live,
                               const std::function<bool(WindowId)>& isTracked) {
    // Joined with ", ". For example, one reference live as window 42 and one not open read as
    // "<ref>=42, <ref> waits (not open)".
    std::string text;
    for (const WindowRef& ref : snapshot.windows()) {
        if (!text.empty())
            text += ", ";
        text += ref.text();
        const auto found = live.find(ref);
        if (found == live.end())
            text += " waits (not open)";
        else if (!isTracked(found->second))
            text += " waits (not tracked yet)";
        else
            text += "=" + std::to_string(found->second);
    }
    return text;
}

} // namespace

void WindowManager::settle(const std::vector<SpaceId>& spaces) {
    for (SpaceId space : spaces) {
        // A failed insert means the Space was settled before, so it is passed over.
        if (!history_.settledSpaces.insert(space).second)
            continue;
        // Adoption is tried only when no session record was restored.
        if (restoreFromSession(space))
            continue;
        if (outsideMoves_.adoptArrangement(space))
            log(LogLevel::default_, "first shown: keeping the arrangement on desktop %ld",
                spaces_.desktops().number(space).value_or(0));
    }
}

// The record is used up whether or not anything of it can be restored: a Space is settled once.
bool WindowManager::restoreFromSession(SpaceId space) {
    const std::optional<Session::Space> record = session_.take(space);
    if (!record)
        return false;
    const auto number = spaces_.desktops().number(space);
    // The layout mode comes from the space rules for this Desktop number, or for no number.
    const LayoutMode mode = config_.spaceRules.layout(number ? std::optional<std::int64_t>(*number) : std::nullopt);

    // A window that has been admitted to another Space since is not taken back.
    const auto isHere = [this, space](WindowId window, const std::string& app) {
        const AXWindow* tracked = tracked_.find(window);
        const SpaceLayout* layout = layouts_.storedLayout(space);
        return tracked && tracked->bundleID(services_.desktop.applications) == app && layout &&
               layout->contains(window);
    };
    const auto floats = [this](WindowId window) {
        const AXWindow* tracked = tracked_.find(window);
        return tracked && config_.floatRules.floats(localizedName(tracked->pid), title(*tracked));
    };
    // When nothing is restorable this returns false, but the record has already been taken.
    const auto restorable = record->restorable(mode, isHere, floats);
    if (!restorable)
        return false;
    restore(restorable->layout, space, restorable->windows);
    return true;
}

// A window is in one layout only: each window the snapshot takes leaves whatever other layout held it.
void WindowManager::restore(const SpaceSnapshot& snapshot, SpaceId space, const std::map<WindowRef, WindowId>& live) {
    const auto isTracked = [this](WindowId window) { return tracked_.contains(window); };
    std::set<SpaceId> leftBehind;
    // Untracked windows are skipped; each other Space that gives up a window is remembered so it
    // can be laid out again.
    for (const auto& [ref, window] : live) {
        if (!isTracked(window))
            continue;
        if (const auto other = layoutSpace(window); other && *other != space) {
            layouts_.takeOut(window, *other);
            leftBehind.insert(*other);
        }
    }

    // A reference resolves only to a live, tracked window; the others stay unfilled.
    SpaceLayout restored(snapshot, [&](const WindowRef& ref) -> std::optional<WindowId> {
        const auto found = live.find(ref);
        return found != live.end() && isTracked(found->second) ? std::optional(found->second) : std::nullopt;
    });
    // Tiling and stacking are set from the current configuration.
    restored.tiling = config_.tiling;
    restored.stacking = config_.stacking;

    const Desktops desktops = spaces_.desktops();
    log(LogLevel::default_, "restore desktop %ld: %{public}s", desktops.number(space).value_or(0),
        describeReferences(snapshot, live, isTracked));

    const auto laidOut = geometry(space, desktops);
    const Rect area = laidOut ? laidOut->area : Rect();
    const double gap = laidOut ? laidOut->spacing.gap : config_.spacingSettings.spacingForDisplayWidth(0).gap;
    // Windows in the old layout that the snapshot lacks are kept. Tiled ones are added with ratio
    // 0.5, floating ones as floating, so none drop out.
    if (const SpaceLayout* old = layouts_.storedLayout(space)) {
        for (WindowId window : old->tree.windows()) {
            if (restored.contains(window))
                continue;
            const AXWindow* tracked = tracked_.find(window);
            const auto app =
                tracked ? std::optional(tracked->bundleID(services_.desktop.applications)) : std::nullopt;
            restored.add(window, app, std::nullopt, area, gap, false, 0.5, tracked_.tileMinimumSizes());
        }
        for (WindowId window : old->floating)
            if (!restored.contains(window))
                restored.add(window, std::nullopt, std::nullopt, area, gap, true, 0.5, {});
    }
    layouts_.storeLayout(space, std::move(restored));
    layOut(space);
    for (SpaceId other : leftBehind)
        layOut(other);
}

void WindowManager::adoptOnScreen() {
    // Does nothing unless adopting native tiling is configured.
    if (!config_.adoptsNativeTiling)
        return;
    // Membership is reconciled first so each visible Space's arrangement is read from current
    // data.
    reconcileSpaceMembership({});
    const Desktops desktops = spaces_.desktops();
    for (SpaceId space : desktops.visible())
        if (outsideMoves_.adoptArrangement(space))
            log(LogLevel::default_, "resumed: keeping the arrangement on desktop %ld",
                desktops.number(space).value_or(0));
}

} // namespace quillmere
