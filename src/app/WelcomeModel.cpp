/*
 * Keeps the guide's page, trust, setup checks and chosen preset, and calls onChange after each
 * change. next() moves through the pages in a fixed order and, at its ends, calls back through
 * close and saveKeys.
 */
#include "app/WelcomeModel.h"

#include "settings/model/ChordWarning.h"

#include <algorithm>

namespace quillmere {

// For example, with no page given, trusted gives macOS and untrusted gives permission.
WelcomeModel::Page WelcomeModel::pageToShow(std::optional<Page> given, bool trusted) {
    if (given)
        return *given;
    return trusted ? Page::macOS : Page::permission;
}

WelcomeModel::WelcomeModel(Services services)
    : services_(std::move(services)), trusted_(services_.accessibility.isTrusted()) {}

void WelcomeModel::setPage(Page page) {
    // Setting the same page again sends no notification.
    if (page_ == page)
        return;
    page_ = page;
    onChange();
}

void WelcomeModel::refresh() {
    trusted_ = services_.accessibility.isTrusted();
    checks_ = SetupCheck::all(services_.spaceCount(), services_.accessibility, services_.preferences,
                              services_.windowManager);
    // The permission page shows Accessibility itself, so its check is dropped from the list.
    std::erase_if(checks_, [](const SetupCheck& check) { return check.id == SetupCheck::accessibilityId; });
    onChange();
}

void WelcomeModel::requestAccess() { services_.openSystemSettings(std::string(SetupCheck::accessibilityPane)); }

void WelcomeModel::choosePreset(std::optional<KeyPreset> preset) {
    preset_ = std::move(preset);
    // Records that a row was clicked, because an empty preset is itself a choice: the default
    // bindings.
    chosePreset_ = true;
    onChange();
}

void WelcomeModel::applyPreset() {
    if (!chosePreset_)
        return;
    // An empty preset stands for the default bindings of the desktop's words. Nothing is saved
    // when the result matches the bindings in force.
    const KeyPreset::KeyMap keys = preset_ ? preset_->settingsKeys() : Settings::default_(services_.words).keys;
    if (services_.settings().keys != keys)
        saveKeys(keys);
}

std::optional<std::string> WelcomeModel::chordWarning(const std::string& chord) const {
    return quillmere::chordWarning(chord, services_.words, services_.environment,
                                   services_.registrationProblem(chord));
}

std::vector<std::pair<std::string, std::string>> WelcomeModel::takenChords(const KeyPreset& preset) const {
    return quillmere::takenChords(preset, services_.environment);
}

void WelcomeModel::next() {
    switch (page_) {
    case Page::permission:
        // While untrusted, the button opens the settings and the page stays put; once a refresh
        // sees the trust, the next press moves on.
        if (trusted_)
            setPage(Page::macOS);
        else
            requestAccess();
        return;
    case Page::macOS:
        setPage(Page::presets);
        return;
    case Page::presets:
        applyPreset();
        setPage(Page::keys);
        return;
    case Page::keys:
        close();
        return;
    }
}

} // namespace quillmere
