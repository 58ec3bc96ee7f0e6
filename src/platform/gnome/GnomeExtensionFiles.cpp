/*
 * Finds the extension's shipped copy and its installed copy, reads GNOME Shell's major version
 * from what `gnome-shell --version` prints, and installs the entry form that version loads.
 * entryFor is the one place that picks the form, and isCurrent and install both use it: isCurrent
 * compares bytes, and install copies. So once a copy has been installed for some shell version,
 * isCurrent holds for that same version until either file changes.
 */
#include "platform/gnome/GnomeExtensionFiles.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// Unreadable reads as empty, which no shipped entry is.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

GnomeExtensionFiles::GnomeExtensionFiles(fs::path shipped, const fs::path& dataHome)
    : shipped_(std::move(shipped)), installed_(dataHome / "gnome-shell" / "extensions" / std::string(uuid)) {}

fs::path GnomeExtensionFiles::shippedBeside(const fs::path& programFolder) {
    return (programFolder / ".." / "share" / "quillmere" / "gnome" / std::string(uuid)).lexically_normal();
}

// Example: "GNOME Shell 43.9" finds the prefix, reads '4' and then '3' to make 43, and stops at
// '.'. Reading stops after four digits, so a long number cannot overflow int.
std::optional<int> GnomeExtensionFiles::shellMajorVersion(std::string_view answer) {
    constexpr std::string_view prefix = "GNOME Shell ";
    const auto at = answer.find(prefix);
    if (at == std::string_view::npos)
        return std::nullopt;
    int major = 0;
    std::size_t digits = 0;
    for (char c : answer.substr(at + prefix.size())) {
        if (c < '0' || c > '9' || digits == 4)
            break;
        major = major * 10 + (c - '0');
        ++digits;
    }
    // When no digit follows the prefix, as in "GNOME Shell beta", the result is none rather than
    // zero.
    return digits > 0 ? std::optional(major) : std::nullopt;
}

std::optional<int> GnomeExtensionFiles::installedShellMajorVersion() {
    // Only the first line of output is read. stderr goes to /dev/null, so an error message is
    // never parsed as the answer, and a missing program gives no line and so none.
    FILE* shell = ::popen("gnome-shell --version 2>/dev/null", "r");
    if (!shell)
        return std::nullopt;
    std::array<char, 128> line{};
    const bool read = std::fgets(line.data(), line.size(), shell) != nullptr;
    ::pclose(shell);
    return read ? shellMajorVersion(line.data()) : std::nullopt;
}

fs::path GnomeExtensionFiles::entryFor(int shellMajor) const {
    // Example: 45 picks extension.module.js and 44 picks extension.imports.js.
    return shipped_ / (shellMajor >= 45 ? "extension.module.js" : "extension.imports.js");
}

bool GnomeExtensionFiles::isInstalled() const {
    std::error_code error;
    return fs::is_regular_file(installed_ / "metadata.json", error) &&
           fs::is_regular_file(installed_ / "extension.js", error);
}

bool GnomeExtensionFiles::isCurrent(int shellMajor) const {
    // Both the entry and the metadata must match byte for byte. Any difference in either one means
    // install has to run again.
    return isInstalled() && contents(installed_ / "extension.js") == contents(entryFor(shellMajor)) &&
           contents(installed_ / "metadata.json") == contents(shipped_ / "metadata.json");
}

std::optional<std::string> GnomeExtensionFiles::install(int shellMajor) const {
    const fs::path entry = entryFor(shellMajor);
    std::error_code error;
    // The shipped files are checked before any folder is made, so a missing shipped copy leaves
    // nothing behind in the extensions folder.
    if (!fs::is_regular_file(entry, error) || !fs::is_regular_file(shipped_ / "metadata.json", error))
        return "the extension is not where this Quillmere ships it: " + shipped_.string();
    fs::create_directories(installed_, error);
    if (error)
        return "cannot make " + installed_.string() + ": " + error.message();
    // The entry is renamed to extension.js as it is copied, and existing files are overwritten.
    // Installing for another shell version therefore swaps the form in place.
    for (const auto& [from, to] : {std::pair{entry, installed_ / "extension.js"},
                                   std::pair{shipped_ / "metadata.json", installed_ / "metadata.json"}}) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (error)
            return "cannot copy " + from.string() + " to " + to.string() + ": " + error.message();
    }
    return std::nullopt;
}

std::string GnomeExtensionFiles::enableCommand() {
    return "gnome-extensions enable " + std::string(uuid);
}

} // namespace quillmere
