/*
 * Keeps the defaults as typed values in the world's map; a getter returns a value only when the
 * key exists and holds that type, so a key set with setBoolean reads as none through string.
 * Setters overwrite any earlier value of either type, and remove ignores a missing key.
 */
#include "platform/sim/SimulatedUserDefaults.h"

namespace quillmere {

namespace {

template <class T, class Map> std::optional<T> stored(const Map& defaults, std::string_view key) {
    const auto found = defaults.find(key);
    if (found == defaults.end())
        return std::nullopt;
    const T* value = std::get_if<T>(&found->second);
    return value ? std::optional<T>(*value) : std::nullopt;
}

} // namespace

std::optional<std::string> SimulatedUserDefaults::string(std::string_view key) {
    return stored<std::string>(world_.userDefaults, key);
}

std::optional<bool> SimulatedUserDefaults::boolean(std::string_view key) {
    return stored<bool>(world_.userDefaults, key);
}

void SimulatedUserDefaults::setString(std::string_view key, const std::string& value) {
    world_.userDefaults.insert_or_assign(std::string(key), value);
}

void SimulatedUserDefaults::setBoolean(std::string_view key, bool value) {
    world_.userDefaults.insert_or_assign(std::string(key), value);
}

void SimulatedUserDefaults::remove(std::string_view key) {
    if (const auto found = world_.userDefaults.find(key); found != world_.userDefaults.end())
        world_.userDefaults.erase(found);
}

} // namespace quillmere
