/*
 * Looks up system and per-application settings in the maps the script filled in the simulated
 * world. Each lookup answers with the stored value, or with nothing when the script set none.
 */
#include "platform/sim/SimulatedPreferences.h"

namespace quillmere {

std::optional<PropertyList> SimulatedPreferences::copyValue(std::string_view key,
                                                            PreferencesApplication application,
                                                            PreferencesUser user, PreferencesHost host) {
    // A value matches only when its application, user and host all match as well as its key.
    const auto found = world_.preferences.find({application, user, host, std::string(key)});
    return found == world_.preferences.end() ? std::nullopt : std::optional(found->second);
}

std::optional<PropertyList> SimulatedPreferences::appValue(std::string_view key,
                                                           std::string_view applicationId) {
    // Application settings are keyed by the application's identifier together with the key.
    const auto found = world_.appPreferences.find(std::pair(std::string(applicationId), std::string(key)));
    return found == world_.appPreferences.end() ? std::nullopt : std::optional(found->second);
}

} // namespace quillmere
