/*
 * Names a running X11 program. matchingDesktopEntry looks for the desktop entry that describes it,
 * by window class and then by executable. applicationIdentity turns that entry into an identifier
 * and a display name, and without one falls back to the class or the executable. Both read the
 * class through classNames, so the class name is tried before the instance.
 */
#include "platform/x11/ApplicationIdentity.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace quillmere {
namespace {

char lowered(char c) {
    // Only ASCII A to Z are folded; every other byte, including those of multibyte UTF-8
    // characters, compares exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

// The names a window class offers to match against: the class first, then the instance; empty ones left out.
std::vector<std::string_view> classNames(const std::optional<WindowClass>& windowClass) {
    std::vector<std::string_view> names;
    if (!windowClass)
        return names;
    for (std::string_view name :
         {std::string_view(windowClass->className), std::string_view(windowClass->instance)})
        if (!name.empty())
            names.push_back(name);
    return names;
}

// "org.gnome.Nautilus" is also known as "Nautilus".
std::string_view lastIdPart(std::string_view id) {
    // With no dot, the whole id is its own last part; an id ending in a dot gives an empty last
    // part.
    const auto dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

bool isReverseDomainId(std::string_view name) {
    // Needs at least two dots and no space: "org.gnome.Nautilus" qualifies, "app.desktop" has one
    // dot, and "my app.v1.2" has a space.
    return std::ranges::count(name, '.') >= 2 && !std::ranges::any_of(name, [](char c) { return c == ' '; });
}

const ProgramEntry* firstWhere(const std::vector<ProgramEntry>& entries,
                               const std::function<bool(const ProgramEntry&)>& matches) {
    const auto found = std::ranges::find_if(entries, matches);
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

const ProgramEntry* matchingDesktopEntry(const std::vector<ProgramEntry>& entries,
                                         const std::optional<WindowClass>& windowClass,
                                         const std::optional<std::string>& executable) {
    // From the surest sign to the weakest; the first that any entry shows decides.
    using Rule = std::function<bool(const ProgramEntry&, std::string_view)>;
    const Rule rules[] = {
        [](const ProgramEntry& e, std::string_view name) { return e.startupWMClass == name; },
        [](const ProgramEntry& e, std::string_view name) { return sameIgnoringCase(e.id, name); },
        [](const ProgramEntry& e, std::string_view name) { return sameIgnoringCase(lastIdPart(e.id), name); },
    };
    // Rules form the outer loop, so a StartupWMClass match on the instance beats an id match on
    // the class. With no window class, no rule runs and only the executable can match.
    for (const Rule& rule : rules)
        for (std::string_view name : classNames(windowClass))
            if (auto* entry = firstWhere(entries, [&](const ProgramEntry& e) { return rule(e, name); }))
                return entry;
    // The executable is compared exactly, case included; an empty or missing one matches nothing.
    if (executable && !executable->empty())
        return firstWhere(entries, [&](const ProgramEntry& e) { return e.executable == *executable; });
    return nullptr;
}

ApplicationIdentity applicationIdentity(const ProgramEntry* entry,
                                        const std::optional<WindowClass>& windowClass,
                                        const std::optional<std::string>& executable, std::string_view title) {
    if (entry)
        return {entry->id, entry->name};
    if (const auto names = classNames(windowClass); !names.empty()) {
        const std::string_view id = names.front();
        // A plain class such as "Firefox" serves as both identifier and name.
        if (!isReverseDomainId(id))
            return {std::string(id), std::string(id)};
        // Example: class "com.example.Editor" with an empty title gives the name "Editor"; a
        // non-empty title is used as it stands.
        return {std::string(id), std::string(title.empty() ? lastIdPart(id) : title)};
    }
    if (executable && !executable->empty())
        return {executable, executable};
    // Both fields stay empty when neither an entry, a class nor an executable identifies the
    // window.
    return {};
}

} // namespace quillmere
