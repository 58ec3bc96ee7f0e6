/*
 * Records every stored layout as a session Space and hands the records to the session store.
 * Windows are named by per-application references instead of window ids.
 */
#include "wm/WindowManager.h"

namespace quillmere {

void WindowManager::saveSession() {
    const Desktops desktops = spaces_.desktops();
    std::vector<Session::Space> records;
    std::set<SpaceId> laidOut;
    // Every laid-out Space goes into laidOut even when it yields no record, so the store learns of
    // it.
    for (const auto& [space, layout] : layouts_.bySpace()) {
        laidOut.insert(space);
        if (auto record = sessionRecord(space, layout, desktops))
            records.push_back(*std::move(record));
    }
    session_.save(std::move(records), laidOut, desktops);
}

// References count per application within the Space, so the numbers start again from 0 in every Space.
std::optional<Session::Space> WindowManager::sessionRecord(SpaceId space, const SpaceLayout& layout,
                                                           const Desktops& desktops) const {
    std::vector<std::pair<WindowId, std::string>> named;
    for (WindowId window : Layouts::windowsIn(layout))
        if (const AXWindow* tracked = tracked_.find(window))
            named.emplace_back(window, tracked->bundleID(services_.desktop.applications));
    // A layout with no tracked windows yields no record.
    if (named.empty())
        return std::nullopt;
    const std::map<WindowId, WindowRef> refs = WindowRef::assign(named);

    const auto number = desktops.number(space);
    Session::Space record;
    record.id = static_cast<std::int64_t>(space);
    // The snapshot takes the Desktop number, 0 when the Space has none. A window without a
    // reference maps to nothing.
    record.layout = layout.snapshot(number.value_or(0), {}, [&](WindowId window) -> std::optional<WindowRef> {
        const auto found = refs.find(window);
        return found == refs.end() ? std::nullopt : std::optional(found->second);
    });
    // The reverse map, from reference back to window id, is kept beside the snapshot.
    for (const auto& [window, ref] : refs)
        record.windows.emplace(ref, window);
    record.configuredMode =
        config_.spaceRules.layout(number ? std::optional<std::int64_t>(*number) : std::nullopt);
    return record;
}

} // namespace quillmere
