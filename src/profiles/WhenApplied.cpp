/*
 * Builds the texts and profile edits behind a profile's "When applied" settings: what happens to
 * running apps the profile doesn't list, whether the profile applies by itself on the displays
 * connected now, the "Show afterwards" choices, and notes on where its recorded Desktops would
 * land. The edit functions take the profile by value and return a changed copy, which the caller
 * must save. Each text picks the Mac or Linux wording through DesktopText and DesktopWords. App
 * names are joined with ICU's list formatter.
 */
#include "profiles/WhenApplied.h"

#include "core/Overloaded.h"
#include "core/ProfileEditing.h"
#include "core/ProfilePlacement.h"
#include "settings/model/TextComparison.h"

#include <memory>
#include <unicode/listformatter.h>
#include <unicode/unistr.h>

namespace quillmere::WhenApplied {

namespace {

// Joins names with ICU's wide "and" list pattern. If the formatter can't be created or formatting
// fails, it falls back to a plain comma join; {"Mail", "Notes"} then gives "Mail, Notes".
std::string conjunction(const std::vector<std::string>& names, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty locale string means ICU's default locale.
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    // The unique_ptr owns the formatter. createInstance may return null and report the failure in
    // status.
    const std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(where, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> items;
    for (const auto& name : names)
        items.push_back(icu::UnicodeString::fromUTF8(name));
    icu::UnicodeString joined;
    if (formatter)
        formatter->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
    // Both cases are checked because a failed createInstance leaves the formatter null and the
    // status failed.
    if (!formatter || U_FAILURE(status)) {
        std::string plain;
        for (std::size_t i = 0; i < names.size(); ++i)
            plain += (i == 0 ? "" : ", ") + names[i];
        return plain;
    }
    std::string text;
    joined.toUTF8String(text);
    return text;
}

// Adds "s" for every count except 1: 0 gives "0 Desktops", 1 gives "1 Desktop", 3 gives "3
// Desktops".
std::string plural(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Maps a recorded display signature to the name the profile stored for it. If no stored display
// matches, the signature itself is used. A snapshot without a display gives nullopt.
std::optional<std::string> recordedName(const Profile& profile, const std::optional<std::string>& signature) {
    if (!signature)
        return std::nullopt;
    if (profile.displays) {
        for (const auto& display : *profile.displays) {
            if (display.identity.signature() == *signature)
                return display.identity.name;
        }
    }
    return signature;
}

constexpr DesktopText hideVerb{"hide", "minimize"};
// Where the user adds Desktops: a Mac's Mission Control, a Linux desktop's window manager.
constexpr DesktopText whereToAddDesktops{"in Mission Control", "in your window manager"};

// Whose doing it was that a display's Desktops are elsewhere: a Mac moves them to another display itself.
std::string movedDesktops(const std::string& display, DesktopWords words) {
    // On a Mac, "Studio" gives "macOS moved Studio's Desktops". Elsewhere it gives "Studio's
    // Desktops went".
    if (words == DesktopWords::mac)
        return "macOS moved " + display + "'s Desktops";
    return display + "'s Desktops went";
}

} // namespace

Unlisted unlisted(const Profile& profile) {
    // An absent switch counts as off, so a profile with neither switch leaves the apps running.
    if (profile.quitUnlisted.value_or(false))
        return Unlisted::quit;
    if (profile.hideUnlisted.value_or(false))
        return Unlisted::hide;
    return Unlisted::leave;
}

Profile choosingUnlisted(Profile profile, Unlisted choice) {
    // Both fields are written on every call: the chosen one becomes true and the other becomes
    // absent. Choosing leave clears both, so both are never set at once and neither is ever false.
    profile.hideUnlisted = choice == Unlisted::hide ? std::optional(true) : std::nullopt;
    profile.quitUnlisted = choice == Unlisted::quit ? std::optional(true) : std::nullopt;
    return profile;
}

std::string unlistedPreview(const std::vector<RunningApplication>& apps, bool quit, DesktopWords words,
                            const std::string& locale) {
    std::vector<std::string> names;
    for (const auto& app : apps) {
        // Apps without a localized name are dropped. If every app lacks one, the text says every
        // running app is in the profile.
        if (app.localizedName)
            names.push_back(*app.localizedName);
    }
    if (names.empty())
        return "Every running app is in this profile.";
    sortPlain(names);
    // Quit overrides the hide verb. Otherwise the desktop's own verb is used, "hide" on a Mac and
    // "minimize" on Linux.
    const std::string verb = quit ? "quit" : std::string(hideVerb.in(words));
    return "Applying it now would " + verb + " " + conjunction(names, locale) + ".";
}

Profile switchingAutoApply(Profile profile, bool on, const Desktops& present) {
    if (!on) {
        // Off is stored as absent, never as false.
        profile.autoApply.reset();
        return profile;
    }
    profile.autoApply = true;
    // Displays are recorded only when the profile has neither a displays list nor a single display
    // name, so turning the switch on again keeps what was recorded earlier.
    if (!profile.displays && !profile.display)
        recordDisplays(profile, present);
    return profile;
}

std::string displayNames(const Profile& profile) {
    std::vector<std::string> names;
    // The displays list wins over the single display name. Two names give “A” and “B”, and three
    // give “A” and “B” and “C”.
    if (profile.displays) {
        for (const auto& display : *profile.displays)
            names.push_back(display.identity.name);
    } else if (profile.display) {
        names.push_back(*profile.display);
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : " and ") + ("\u201C" + names[i] + "\u201D");
    return text;
}

std::string autoApplyNote(const Profile& profile, DesktopWords words) {
    // A profile that is not switched on, has no displays list and names a single display: the text
    // tells the user that turning the switch on keeps applying it on that display.
    if (!profile.autoApply.value_or(false) && !profile.displays && profile.display)
        return "Before this setting, it applied when \u201C" + *profile.display +
               "\u201D was connected. Turn it on to keep that.";
    const std::string names = displayNames(profile);
    if (names.empty())
        return "Turning this on records the displays connected now.";
    // "are" is used only for a displays list of two or more. A single name, from either source,
    // takes "is".
    const bool several = profile.displays && profile.displays->size() >= 2;
    return "Applies when exactly " + names + " " + (several ? "are" : "is") + " connected, and no other display, with " +
           std::string(profile.spansDisplays.value_or(false)
                           ? DesktopText{"Spaces spanning displays", "Desktops spanning displays"}.in(words)
                           : DesktopText{"each display with its own Spaces", "each display with its own Desktops"}.in(
                                 words)) +
           ".";
}

std::vector<std::pair<std::string, std::optional<std::int64_t>>> showChoices(int spaceCount) {
    // The first choice carries no number and means staying put. spaceCount 3 gives four choices in
    // all; zero or less gives only that first one.
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> choices{{"Stay where I am", std::nullopt}};
    for (int n = 1; n <= spaceCount; ++n)
        choices.emplace_back("Desktop " + std::to_string(n), n);
    return choices;
}

std::vector<PlacementNote> placementNotes(const Profile& profile, const Desktops& present,
                                          DesktopWords words) {
    std::vector<PlacementNote> notes;
    const bool profileSpans = profile.spansDisplays.value_or(false);
    // A mismatch between the profile's recorded spanning mode and the present one comes first and
    // is marked as a problem, because the profile won't apply by itself.
    if (profileSpans != present.spansDisplays()) {
        const DesktopText captured =
            profileSpans ? DesktopText{"Captured with Spaces spanning displays; each display has its own Spaces now, "
                                       "so it won't apply by itself.",
                                       "Captured with Desktops spanning displays; each display has its own Desktops "
                                       "now, so it won't apply by itself."}
                         : DesktopText{"Captured with each display having its own Spaces; they span displays now, so "
                                       "it won't apply by itself.",
                                       "Captured with each display having its own Desktops; they span displays now, "
                                       "so it won't apply by itself."};
        notes.push_back({std::string(captured.in(words)), "rectangle.on.rectangle.slash", true});
    }
    // One note at most for each placement that present.place returns, in that order.
    for (const ProfilePlacement& placement : present.place(profile)) {
        const auto source = recordedName(profile, placement.snapshot.display);
        // A placement with no display goes to the main display.
        const std::string target = placement.display ? placement.display->identity.name : "the main display";
        const std::string head =
            "Desktop " + std::to_string(placement.snapshot.space) + (source ? " of " + *source : "");
        std::visit(Overloaded{
                       [](const ProfilePlacement::Matched&) {},
                       [&](const ProfilePlacement::NoRoom&) {
                           // With no display the count is 0, so the text reads "has 0 Desktops".
                           const auto desktops = placement.display
                                                     ? static_cast<std::int64_t>(placement.display->spaces.size())
                                                     : 0;
                           notes.push_back({head + " is skipped: " + target + " has " +
                                                plural(desktops, "Desktop") + ". Add more " +
                                                std::string(whereToAddDesktops.in(words)) +
                                                " to place its windows.",
                                            "exclamationmark.triangle", true});
                       },
                       [&](const ProfilePlacement::Appended&) {
                           // An appended Desktop still gets placed, so this note is not marked as
                           // a problem. placement.number is where it goes on the target display.
                           notes.push_back({head + " goes to Desktop " + std::to_string(placement.number) +
                                                " of " + target + ", where " +
                                                movedDesktops(source.value_or("its display"), words) + ".",
                                            "arrow.turn.down.right", false});
                       },
                   },
                   placement.reason);
    }
    return notes;
}

} // namespace quillmere::WhenApplied
