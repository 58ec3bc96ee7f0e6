/*
 * Implements the key-binding edits of the settings model. Each edit copies the working settings,
 * changes the copy's key map through editKeys, and then saves under an undo action name, so one
 * edit is one undo step. The helpers read the key map by command and rely on its chord-text order
 * for sorted results. When an edit may take a chord from another command, noteTaken compares
 * against a copy of the key map made before the edit and sets a notice naming what the displaced
 * command keeps. apply writes a longer notice describing a preset's result.
 */
#include "core/KeyCatalog.h"
#include "core/Joined.h"
#include "core/KeyNames.h"
#include "settings/model/ChordWarning.h"
#include "settings/model/SettingsModel.h"

#include <algorithm>
#include <set>

namespace quillmere {
namespace {

// Scans the whole map, so a command bound to nothing gives an empty list; the chords come out in
// the map's order.
std::vector<std::string> chordsOf(const Settings::KeyMap& keys, const std::string& command) {
    std::vector<std::string> chords;
    for (const auto& [chord, bound] : keys)
        if (bound == command)
            chords.push_back(chord);
    // The key map is ordered by chord text already.
    return chords;
}

// The parsed chords of the commands, in command order; chord texts that do not parse are left out.
std::vector<KeyChord> parsedChords(const Settings::KeyMap& keys, const std::vector<std::string>& commands) {
    std::vector<KeyChord> chords;
    for (const std::string& command : commands)
        for (const std::string& text : chordsOf(keys, command))
            if (auto chord = KeyChord::parse(text))
                chords.push_back(std::move(*chord));
    return chords;
}

} // namespace

// Edits a copy and hands the whole Settings to setSettings; saving is left to the caller, which
// names the undo action.
void SettingsModel::editKeys(const std::function<void(Settings::KeyMap&)>& edit) {
    Settings changed = settings_;
    edit(changed.keys);
    setSettings(std::move(changed));
}

// Falls back to the raw text when the chord does not parse, so a stored chord that does not parse
// still shows as written.
std::string SettingsModel::label(const std::string& chord) const {
    const auto parsed = KeyChord::parse(chord);
    return parsed ? chordName(*parsed, services_.words) : chord;
}

std::vector<std::string> SettingsModel::chords(const std::string& command) const {
    return chordsOf(settings_.keys, command);
}

// A command counts as changed when its chord list differs from the defaults' in any way, including
// having none where the defaults have some; a command listed twice is counted twice.
int SettingsModel::changedCount(const std::vector<std::string>& commands) const {
    return static_cast<int>(std::ranges::count_if(commands, [this](const std::string& command) {
        return chords(command) != chordsOf(services_.config.defaults().keys, command);
    }));
}

// Drops every binding of the restored commands first, then puts their default chords back.
// insert_or_assign lets a default chord take over from whatever holds it: if command X's default
// chord K is now bound to Y, K binds X again and Y loses it.
void SettingsModel::restoreDefaultKeys(const std::vector<std::string>& commands) {
    const std::set<std::string> restored(commands.begin(), commands.end());
    const Settings::KeyMap& defaults = services_.config.defaults().keys;
    editKeys([&restored, &defaults](Settings::KeyMap& keys) {
        std::erase_if(keys, [&restored](const auto& binding) { return restored.contains(binding.second); });
        for (const auto& [chord, command] : defaults)
            if (restored.contains(command))
                keys.insert_or_assign(chord, command);
    });
    save("Restore Default Shortcuts");
}

// A chord with no registration record gives no problem, just like one registered without a
// problem.
std::optional<std::string> SettingsModel::registrationProblem(const std::string& chord) const {
    const auto registration = registrations_.find(chord);
    return registration == registrations_.end() ? std::nullopt : registration->second.problem;
}

std::optional<std::string> SettingsModel::chordWarning(const std::string& chord) const {
    return quillmere::chordWarning(chord, services_.words, services_.environment, registrationProblem(chord));
}

void SettingsModel::remove(const std::string& chord) {
    editKeys([&chord](Settings::KeyMap& keys) { keys.erase(chord); });
    save("Remove Shortcut");
}

// Chords that do not parse are ignored, so a command whose only chords fail to parse counts as
// having no chords.
std::optional<KeyChord::Modifiers> SettingsModel::sharedModifiers(const std::vector<std::string>& commands) const {
    const std::vector<KeyChord> parsed = parsedChords(settings_.keys, commands);
    if (parsed.empty())
        return std::nullopt;
    const KeyChord::Modifiers first = parsed.front().modifiers;
    if (!std::ranges::all_of(parsed, [first](const KeyChord& chord) { return chord.modifiers == first; }))
        return std::nullopt;
    return first;
}

// Checks every rewritten chord before changing anything, so one reserved chord refuses the whole
// change. The copy of the keys taken beforehand lets noteTaken tell afterwards which commands lost
// a chord.
void SettingsModel::setModifiers(KeyChord::Modifiers modifiers, const std::vector<std::string>& commands) {
    const Settings::KeyMap before = settings_.keys;
    std::vector<KeyChord> newChords = parsedChords(before, commands);
    for (KeyChord& chord : newChords)
        chord.modifiers = modifiers;
    for (const KeyChord& chord : newChords)
        if (const auto reason = chord.reservedReason(services_.words)) {
            setNotice(label(chord.text()) + " stays with macOS: " + std::string(*reason) +
                      " Choose other modifiers.");
            return;
        }
    // Re-reads each command's chords from the map being edited; texts that do not parse keep their
    // modifiers.
    editKeys([&commands, modifiers](Settings::KeyMap& keys) {
        for (const std::string& command : commands)
            for (const std::string& text : chordsOf(keys, command))
                if (auto chord = KeyChord::parse(text)) {
                    keys.erase(text);
                    chord->modifiers = modifiers;
                    keys.insert_or_assign(chord->text(), command);
                }
    });
    save("Change Prefix");
    // Each new chord is checked against the map as it was before the edit, so only chords that
    // belonged to another command produce a notice.
    for (const KeyChord& chord : newChords)
        noteTaken(chord.text(), before);
}

// Does nothing for an unchanged or unbound chord. Otherwise a command already on newChord loses it
// to the moved binding.
void SettingsModel::rename(const std::string& chord, const std::string& newChord) {
    if (chord == newChord)
        return;
    const auto found = settings_.keys.find(chord);
    if (found == settings_.keys.end())
        return;
    const std::string command = found->second;
    editKeys([&](Settings::KeyMap& keys) {
        keys.erase(chord);
        keys.insert_or_assign(newChord, command);
    });
    save("Record Shortcut");
}

// Stays quiet when the chord was free before, or still maps to the same command. Otherwise it
// names the old command and the parsable chords it keeps: if K was on command Y, which still has
// L, the notice reads "K was “Y”, which keeps L."
void SettingsModel::noteTaken(const std::string& chord, const Settings::KeyMap& before) {
    const auto was = before.find(chord);
    if (was == before.end())
        return;
    const std::string& previous = was->second;
    const auto now = settings_.keys.find(chord);
    if (now != settings_.keys.end() && now->second == previous)
        return;
    std::vector<std::string> kept;
    for (const std::string& text : chords(previous))
        if (KeyChord::parse(text))
            kept.push_back(label(text));
    setNotice(label(chord) + " was “" + KeyAction::titleFor(previous, words()) + "”, which " +
              (kept.empty() ? "now has no shortcut." : "keeps " + joined(kept, ", ") + "."));
}

// The preset replaces the whole key map. The notice is then built from the saved keys: a fallback
// is listed only when its chord still maps to its command, sorted by command, keeping the order
// among equal ones.
void SettingsModel::apply(const KeyPreset& preset) {
    editKeys([&preset](Settings::KeyMap& keys) { keys = preset.settingsKeys(); });
    save("Use " + preset.name + " Shortcuts");
    std::vector<std::pair<std::string, std::string>> moved;
    for (const auto& [chord, command] : preset.fallbacks) {
        const auto bound = settings_.keys.find(chord);
        if (bound != settings_.keys.end() && bound->second == command)
            moved.emplace_back(command, chord);
    }
    std::ranges::stable_sort(moved, {}, &std::pair<std::string, std::string>::first);
    std::vector<std::string> movedTexts;
    for (const auto& [command, chord] : moved)
        movedTexts.push_back(command + " to " + label(chord));
    std::string notice = "Using " + preset.name + "'s shortcuts.";
    const auto add = [&notice](std::string_view heading, const std::vector<std::string>& texts) {
        if (!texts.empty())
            notice += std::string(heading) + joined(texts, ", ") + ".";
    };
    std::vector<std::string> unmatched;
    for (const DesktopText& feature : preset.unmatched)
        unmatched.push_back(withChordNames(feature.in(services_.words), services_.words));
    add(" Not in Quillmere: ", unmatched);
    add(" Moved to make room: ", movedTexts);
    add(" Now without a shortcut: ", preset.displaced());
    // A few name the kind; the pane marks every one.
    constexpr std::size_t namedTaken = 4;
    const auto taken = takenChords(preset, services_.environment);
    std::vector<std::string> takenLabels;
    for (std::size_t index = 0; index < taken.size() && index < namedTaken; ++index)
        takenLabels.push_back(label(taken[index].first));
    if (taken.size() > namedTaken)
        takenLabels.push_back(std::to_string(taken.size() - namedTaken) + " more");
    add(" Your desktop or applications use ", takenLabels);
    if (!taken.empty())
        notice += " ⚠︎ marks them below; free them in your desktop's keyboard settings or record others.";
    setNotice(std::move(notice));
}

} // namespace quillmere
