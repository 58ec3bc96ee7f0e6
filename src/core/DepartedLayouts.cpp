#include "core/DepartedLayouts.h"

#include <algorithm>
#include <set>

namespace quillmere {

namespace {

std::set<std::string> displayIds(const Desktops& desktops) {
    std::set<std::string> ids;
    for (const auto& display : desktops.displays())
        ids.insert(display.id);
    return ids;
}

bool holdsWindows(const SpaceLayout& layout) {
    return !layout.tree.windows().empty();
}

bool isOn(const Desktops& desktops, SpaceId space, const DisplaySpaces& display) {
    const DisplaySpaces* owner = desktops.display(space);
    return owner && owner->id == display.id;
}

const DisplaySpaces* withId(const Desktops& desktops, const std::string& id) {
    const auto& displays = desktops.displays();
    const auto found = std::ranges::find(displays, id, &DisplaySpaces::id);
    return found == displays.end() ? nullptr : &*found;
}

// The display's Spaces now that it did not show before.
std::vector<SpaceId> gained(const Desktops& from, const DisplaySpaces& display) {
    std::vector<SpaceId> spaces;
    for (SpaceId space : display.spaces)
        if (!isOn(from, space, display))
            spaces.push_back(space);
    return spaces;
}

} // namespace

SpaceLayouts DepartedLayouts::update(const Desktops& from, const Desktops& to, const SpaceLayouts& layouts) {
    const auto oldIds = displayIds(from);
    const auto newIds = displayIds(to);

    for (const auto& display : from.displays()) {
        if (newIds.contains(display.id))
            continue;
        SpaceLayouts parked;
        for (const auto& [space, layout] : layouts)
            if (isOn(from, space, display) && holdsWindows(layout))
                parked.emplace(space, layout);
        // An empty entry still replaces an older one: that display's old arrangement is gone.
        saved.insert_or_assign(display.identity.signature(), std::move(parked));
    }
    // A display that stays and takes over the Spaces of one that left (GNOME hands the workspaces to the
    // monitor that is the primary now) puts its own away as well.
    for (const auto& display : to.displays()) {
        const DisplaySpaces* before = withId(from, display.id);
        const auto takenOver = gained(from, display);
        if (!before || std::ranges::none_of(takenOver, [&](SpaceId space) {
                const DisplaySpaces* owner = from.display(space);
                return owner && !newIds.contains(owner->id);
            }))
            continue;
        for (SpaceId space : before->spaces)
            if (const auto layout = layouts.find(space);
                !isOn(to, space, display) && layout != layouts.end() && holdsWindows(layout->second))
                saved[display.identity.signature()].insert_or_assign(space, layout->second);
    }

    // A Space that comes back from a display that stays holds the windows gathered there: the layout put
    // away replaces it. One that was away and holds windows was tiled again meanwhile and is kept.
    const auto giveBack = [&](SpaceId space, SpaceLayout layout, SpaceLayouts& restored) {
        const auto current = layouts.find(space);
        const DisplaySpaces* showing = from.display(space);
        if (current != layouts.end() && holdsWindows(current->second) &&
            !(showing && newIds.contains(showing->id)))
            return;
        restored.insert_or_assign(space, std::move(layout));
    };
    SpaceLayouts restored;
    // The displays that stay first, each taking the Spaces it shows again (none that another display showed
    // a moment ago: a display of the same signature may just have left them); one that arrives takes what is
    // left of its entry whole.
    for (const auto& display : to.displays()) {
        const auto entry = saved.find(display.identity.signature());
        if (!oldIds.contains(display.id) || entry == saved.end())
            continue;
        for (SpaceId space : gained(from, display))
            if (const auto parked = entry->second.find(space);
                !from.display(space) && parked != entry->second.end()) {
                giveBack(space, std::move(parked->second), restored);
                entry->second.erase(parked);
            }
        if (entry->second.empty())
            saved.erase(entry);
    }
    for (const auto& display : to.displays()) {
        if (oldIds.contains(display.id))
            continue;
        const auto entry = saved.find(display.identity.signature());
        if (entry == saved.end())
            continue;
        SpaceLayouts parked = std::move(entry->second);
        saved.erase(entry);
        for (auto& [space, layout] : parked)
            if (isOn(to, space, display))
                giveBack(space, std::move(layout), restored);
    }
    return restored;
}

} // namespace quillmere
