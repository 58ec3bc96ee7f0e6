/*
 * Builds the program's man page as one roff string, section by section: header, name, synopsis,
 * description, options, commands, exit status, environment and files. Synopsis, description,
 * options, exit statuses and command groups come from the same usage tables the help output draws
 * on. The environment and file rows come from the two tables below. Every piece of text passes
 * through roffText before it goes in, and every table becomes tagged paragraphs through
 * appendTagged.
 */
#include "shell/entry/ManualPage.h"

#include "core/CommandForms.h"
#include "shell/entry/FrontUsage.h"

#include <array>
#include <vector>

namespace quillmere {
namespace {

// Printed under ENVIRONMENT in this order, with the names in italics.
constexpr std::array<UsageRow, 7> manualEnvironment{{
    {"QUILLMERE_VERBOSE", "Set to 1, the application logs every step, as with --verbose."},
    {"DISPLAY", "The X server whose windows Quillmere tiles."},
    {"WAYLAND_DISPLAY",
     "The Wayland session, arranged through KWin or GNOME Shell. Without it and without DISPLAY the "
     "application says so and exits with status 1."},
    {"XDG_CONFIG_HOME", "The configuration folder, ~/.config when unset."},
    {"XDG_DATA_HOME", "The data folder, ~/.local/share when unset."},
    {"XDG_RUNTIME_DIR", "The folder of the command socket."},
    {"XDG_STATE_HOME", "The state folder, ~/.local/state when unset, holding the command socket when "
                       "XDG_RUNTIME_DIR is unset."},
}};

// Printed under FILES in this order, with the paths in italics. The $ names are printed as written
// and are not expanded.
constexpr std::array<UsageRow, 8> manualFiles{{
    {"$XDG_CONFIG_HOME/quillmere/config.json",
     "The configuration, written with the defaults when missing and read again when it changes."},
    {"$XDG_CONFIG_HOME/quillmere/profiles/", "The profiles, one file each."},
    {"$XDG_CONFIG_HOME/autostart/quillmere.desktop", "Present while Quillmere opens at login."},
    {"$XDG_DATA_HOME/com.brenvald.quillmere/session.json", "The layouts kept across runs."},
    {"$XDG_DATA_HOME/com.brenvald.quillmere/defaults.json",
     "The current profile and other remembered choices."},
    {"$XDG_DATA_HOME/gnome-shell/extensions/quillmere-bridge@brenvald.com/",
     "The GNOME Shell extension through which Quillmere arranges GNOME's windows on Wayland, installed "
     "at start on GNOME and by --install-gnome-extension."},
    {"$XDG_RUNTIME_DIR/quillmere/", "The command socket of the running copy; without XDG_RUNTIME_DIR, "
                                    "quillmere/run-HOST/ in the state folder, else /tmp/quillmere-UID/."},
    {"/usr/share/doc/quillmere/README.md", "The guide to Quillmere, its commands and its configuration."},
}};

// Only ASCII lowercase letters change, so bytes of other characters pass through as they are;
// "quillmere" becomes "QUILLMERE" for the .TH title.
std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& character : result)
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    return result;
}

std::string roffQuoted(std::string_view text) {
    return "\"" + roffText(text) + "\"";
}

// A table of words, in the font given (".B" bold, ".I" italic), and their meanings as tagged paragraphs, a
// row without words carrying on the meaning above it.
template <typename Rows>
void appendTagged(std::string& page, const Rows& rows, std::string_view font = ".B") {
    // Stays false until the first tagged paragraph is written, so a first row without words still
    // gets its own .TP instead of carrying on nothing.
    bool open = false;
    for (const auto& row : rows) {
        // The string_view accepts words of either string type. For the rows {"-v", "Verbose."} and
        // {"", "Also logs."}, the output is `.TP`, `.B "\-v"`, `Verbose.`, `Also logs.`.
        if (std::string_view(row.words).empty() && open) {
            page.append(roffText(row.meaning)).append("\n");
            continue;
        }
        page.append(".TP\n").append(font).append(" ").append(roffQuoted(row.words)).append("\n");
        page.append(roffText(row.meaning)).append("\n");
        open = true;
    }
}

} // namespace

// A backslash becomes \e so that it prints as itself, and a minus becomes \-, so "--verbose" turns
// into "\-\-verbose".
std::string roffText(std::string_view text) {
    std::string result;
    for (char character : text) {
        if (character == '\\')
            result += "\\e";
        else if (character == '-')
            result += "\\-";
        else
            result += character;
    }
    // Only the very start of the text is checked. A line beginning with "." or "'" would be read
    // as a request, and the zero-width \& in front makes ".json" print as text.
    if (result.starts_with('.') || result.starts_with('\''))
        result.insert(0, "\\&");
    return result;
}

std::string manualPage(std::string_view program, std::string_view version, std::string_view date) {
    const std::string name(program);
    // The fields are title, section 1, the quoted date, the quoted source "Quillmere <version>",
    // and the manual name.
    std::string page = ".TH " + upperCase(program) + " 1 " + roffQuoted(date) + " " +
                       roffQuoted("Quillmere " + std::string(version)) + " \"User Commands\"\n";
    // The roff \- separates the name from its one-line description in the NAME section.
    page += ".SH NAME\n" + roffText(name) + " \\- a tiling window manager for many desktops and displays\n";
    page += ".SH SYNOPSIS\n";
    // Each form takes its own line: the program name in bold, the form in roman, then .br so that
    // the next form starts on a new line.
    for (std::string_view form : usageSynopsis())
        page += ".B " + roffText(name) + "\n" + roffText(form) + "\n.br\n";
    page += ".SH DESCRIPTION\n";
    for (std::string_view sentence : usageSummary())
        page += roffText(sentence) + "\n";
    page += ".SH OPTIONS\n";
    appendTagged(page, usageOptions());
    page += ".SH COMMANDS\n";
    // The region forms are appended as the last group, after the groups commandForms builds.
    std::vector<CommandFormGroup> groups = commandForms(usageWords);
    groups.push_back(regionForms());
    for (const CommandFormGroup& group : groups) {
        page += ".SS " + roffQuoted(group.title) + "\n";
        appendTagged(page, group.forms);
    }
    // The title is quoted because it is two words.
    page += ".SH \"EXIT STATUS\"\n";
    appendTagged(page, usageExitStatuses());
    page += ".SH ENVIRONMENT\n";
    appendTagged(page, manualEnvironment, ".I");
    page += ".SH FILES\n";
    appendTagged(page, manualFiles, ".I");
    return page;
}

} // namespace quillmere
