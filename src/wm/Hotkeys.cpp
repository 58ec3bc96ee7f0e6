/*
 * Registers each configured key binding as a system hot key through the registrar, and routes
 * presses back to the handler by id. The constructor installs three registrar callbacks for
 * presses, refusals and key changes. The destructor unregisters every hot key and clears those
 * callbacks, so the registrar must outlive this object. rebind rebuilds registrations_, refs_ and
 * commands_ together. A refusal or a key change updates them between rebinds and then calls
 * onRefused.
 */
#include "wm/Hotkeys.h"

#include <utility>

namespace quillmere {

Hotkeys::Hotkeys(HotKeyRegistrar& registrar, Handler handler)
    : registrar_(registrar), handler_(std::move(handler)),
      handlerToken_(registrar_.installHotKeyHandler([this](HotKeyId pressed) { fire(pressed.id); })) {
    registrar_.setRefusedHandler([this](HotKeyRef ref, const std::string& why) { refused(ref, why); });
    registrar_.setKeysChangedHandler([this] {
        // Before the first rebind there are no settings to register again, so a key change is
        // ignored.
        if (!bound_)
            return;
        rebind(current_);
        onRefused();
    });
}

Hotkeys::~Hotkeys() {
    unregisterAll();
    registrar_.setKeysChangedHandler(nullptr);
    registrar_.setRefusedHandler(nullptr);
    registrar_.removeHotKeyHandler(handlerToken_);
}

void Hotkeys::rebind(const Settings& settings) {
    current_ = settings;
    bound_ = true;
    unregisterAll();
    const std::vector<Settings::Binding> bindings = settings.bindings();
    std::vector<Registration> records;
    records.reserve(bindings.size());
    RegisteredChords registered;
    // Each id is the binding's index in this rebind, so an id means nothing once the next rebind
    // runs.
    for (std::uint32_t id = 0; id < bindings.size(); ++id) {
        const auto& [chordText, binding] = bindings[id];
        // A binding whose text failed to parse is kept with its error text and no command, and it
        // is never registered.
        if (!binding) {
            records.push_back({chordText, std::nullopt, binding.error().text()});
            continue;
        }
        const auto& [chord, command] = *binding;
        // With shortcuts off nothing is registered; while paused, only the TogglePause command is.
        const bool wanted = settings.usesShortcuts() &&
                            (!paused || std::holds_alternative<Command::TogglePause>(command.value));
        records.push_back(
            {chordText, command,
             wanted ? registerBinding(id, chordText, chord, command, registered) : std::nullopt});
    }
    registrations_ = std::move(records);
}

std::optional<std::string> Hotkeys::registerBinding(std::uint32_t id, const std::string& chordText,
                                                    const KeyChord& chord, const Command& command,
                                                    RegisteredChords& registered) {
    // "alt-h" and "opt-h" are the same keys: the system would refuse the second as taken, and the user
    // would look for another application holding it.
    if (const auto earlier = registered.find(chord); earlier != registered.end())
        return "Same keys as “" + earlier->second + "”";
    const auto keyCode = chord.keyCode();
    // A chord that yields no key code is reported with the same text as a bad chord.
    if (!keyCode)
        return Settings::BindingError{Settings::BindingError::BadChord{}}.text();
    const auto ref = registrar_.registerHotKey(*keyCode, chord.carbonModifiers(), {signature, id});
    if (!ref) {
        // The registrar's "exists" status gets a readable message; any other status is shown as
        // its number.
        if (ref.error() == HotKeyRegistrar::hotKeyExistsStatus)
            return "Already used by another app";
        return "Couldn't register (" + std::to_string(ref.error()) + ")";
    }
    // Only a successful registration enters refs_, commands_ and registered, so the duplicate
    // check compares only against chords that did register.
    refs_.emplace(ref->value, id);
    commands_.emplace(id, command);
    registered.emplace(chord, chordText);
    return std::nullopt;
}

void Hotkeys::unregisterAll() {
    for (const auto& [ref, id] : refs_)
        registrar_.unregisterHotKey(HotKeyRef{ref});
    refs_.clear();
    commands_.clear();
}

// The hot key stays registered: it never fires, and the next rebind tries it again.
void Hotkeys::refused(HotKeyRef ref, const std::string& why) {
    const auto found = refs_.find(ref.value);
    // A ref this rebind did not register, or one whose id is out of range, is ignored.
    if (found == refs_.end() || found->second >= registrations_.size())
        return;
    registrations_[found->second].problem = why;
    onRefused();
}

void Hotkeys::fire(std::uint32_t id) {
    const auto found = commands_.find(id);
    if (found == commands_.end())
        return;
    // A copy, because the command may rebind (pausing does) and so replace every command.
    const Command command = found->second;
    handler_(command);
}

} // namespace quillmere
