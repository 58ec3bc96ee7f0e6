/*
 * Turns the window server's Space list answer into SpaceLists. Each display dictionary with a
 * string identifier becomes one display, holding its Spaces in the answer's order and its current
 * Space if there is one. The helpers pass null pointers along instead of failing, so a missing key
 * only drops that piece.
 */
#include "platform/sim/SpaceListDictionary.h"

namespace quillmere {

namespace {

using Dictionaries = std::vector<const PropertyList*>;

// The elements of an array of dictionaries; empty for anything else, as a failed cast of the whole array.
Dictionaries dictionaries(const PropertyList* value) {
    const PropertyList::Array* array = value ? value->array() : nullptr;
    if (!array)
        return {};
    Dictionaries result;
    for (const PropertyList& element : *array) {
        // One element that is not a dictionary empties the whole result, not just that element:
        // [dict, 5, dict] reads as no dictionaries.
        if (!element.dictionary())
            return {};
        result.push_back(&element);
    }
    return result;
}

std::optional<std::int64_t> integer(const PropertyList* dictionary, std::string_view key) {
    const PropertyList* value = dictionary ? dictionary->find(key) : nullptr;
    // A null dictionary or a missing key gives nullopt; otherwise the result is whatever the
    // value's own integer reading gives.
    return value ? value->integer() : std::nullopt;
}

std::vector<SpaceLists::Space> spaces(const PropertyList& entry) {
    std::vector<SpaceLists::Space> result;
    for (const PropertyList* space : dictionaries(entry.find("Spaces"))) {
        const auto id = integer(space, "ManagedSpaceID");
        // A Space without an id is skipped; the rest of the list still reads.
        if (!id)
            continue;
        // Anything but type 0, a missing type included, is no Desktop.
        if (integer(space, "type") == 0)
            result.push_back({static_cast<SpaceId>(*id)});
        else
            result.push_back({static_cast<SpaceId>(*id), SpaceLists::Space::Kind::fullScreen,
                              FullScreenTiles::fromEntry(*space)});
    }
    return result;
}

} // namespace

SpaceLists readSpaceListDictionary(const PropertyList& answer) {
    SpaceLists lists;
    for (const PropertyList* entry : dictionaries(&answer)) {
        const PropertyList* identifier = entry->find("Display Identifier");
        if (!identifier || !identifier->string())
            continue;
        // With no "Current Space" entry, integer gets null and the display's current Space stays
        // empty.
        const auto current = integer(entry->find("Current Space"), "ManagedSpaceID");
        lists.displays.push_back({*identifier->string(), spaces(*entry),
                                  current ? std::optional(static_cast<SpaceId>(*current)) : std::nullopt});
    }
    return lists;
}

} // namespace quillmere
