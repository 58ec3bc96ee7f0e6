/*
 * Stores or removes simulated preferences, and a missing value erases the entry. Global keys are
 * kept under any application, the current user and any host, and application keys under their
 * application id. A Space change marks the desktop changed before posting activeSpaceDidChange.
 */
#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

void SimulatedDesktop::setPreference(const std::string& key, std::optional<PropertyList> value) {
    const auto stored =
        std::tuple(PreferencesApplication::any, PreferencesUser::current, PreferencesHost::any, key);
    if (value)
        world_.preferences.insert_or_assign(stored, std::move(*value));
    else
        world_.preferences.erase(stored);
}

void SimulatedDesktop::setAppPreference(const std::string& applicationId, const std::string& key,
                                        std::optional<PropertyList> value) {
    auto stored = std::pair(applicationId, key);
    if (value)
        world_.appPreferences.insert_or_assign(std::move(stored), std::move(*value));
    else
        world_.appPreferences.erase(stored);
}

void SimulatedDesktop::spaceChanged() {
    changed();
    post(WorkspaceNotificationName::activeSpaceDidChange);
}

} // namespace quillmere
