/*
 * Manages an XDG autostart desktop entry. enabled reads the file, setEnabled writes or removes it
 * and returns any failure as text, and entry builds its contents with the program's path quoted
 * for Exec.
 */
#include "settings/LoginItem.h"

#include "platform/AtomicWrite.h"
#include "stores/UserFolders.h"

#include <fstream>
#include <system_error>

namespace quillmere {
namespace {

// Quoted for the command line, then escaped once more as the file's string values are.
std::string quotedProgram(const std::string& program) {
    // The first pass wraps the path in double quotes, puts a backslash before each `"`, backtick,
    // `$` and backslash, and doubles `%`. The second pass doubles every backslash. For example,
    // /opt/a$b becomes "/opt/a\$b" after the first pass and "/opt/a\\$b" after the second.
    std::string quoted = "\"";
    for (char character : program) {
        if (character == '"' || character == '`' || character == '$' || character == '\\')
            quoted += '\\';
        if (character == '%')
            quoted += '%';
        quoted += character;
    }
    quoted += '"';
    std::string escaped;
    for (char character : quoted) {
        if (character == '\\')
            escaped += '\\';
        escaped += character;
    }
    return escaped;
}

bool hiddenLine(std::string line) {
    // Only spaces are removed, so "Hidden = true" counts, but a tab or a different letter case
    // does not.
    std::erase(line, ' ');
    return line == "Hidden=true";
}

} // namespace

LoginItem::LoginItem(std::filesystem::path file, std::filesystem::path program)
    : file_(std::move(file)), program_(std::move(program)) {}

std::filesystem::path LoginItem::defaultFile() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME falls back to ~/.config.
    std::filesystem::path base = configHome && std::filesystem::path(configHome).is_absolute()
                                     ? std::filesystem::path(configHome)
                                     : homeDirectory() / ".config";
    return base / "autostart" / "quillmere.desktop";
}

bool LoginItem::enabled() const {
    // A missing or unreadable file reads as off, and so does a file with a Hidden=true line
    // anywhere in it.
    std::ifstream stream(file_);
    if (!stream)
        return false;
    for (std::string line; std::getline(stream, line);)
        if (hiddenLine(line))
            return false;
    return true;
}

std::optional<std::string> LoginItem::setEnabled(bool enabled) const {
    std::error_code error;
    if (!enabled) {
        // Removing a file that is already absent sets no error, so turning off twice succeeds.
        std::filesystem::remove(file_, error);
        if (error)
            return file_.string() + ": " + error.message();
        return std::nullopt;
    }
    // Succeeds without error when the directory already exists.
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error)
        return file_.parent_path().string() + ": " + error.message();
    // The write either replaces the whole entry or reports why it could not.
    if (auto failure = writeAtomically(file_, entry()))
        return failure->description;
    return std::nullopt;
}

std::string LoginItem::entry() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillmere\n"
           "Comment=Start Quillmere when you log in, so tiling and hotkeys are always on.\n"
           "Icon=quillmere\n"
           "Exec=" +
           quotedProgram(program_.string()) + "\n";
}

} // namespace quillmere
