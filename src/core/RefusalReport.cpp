#include "core/RefusalReport.h"

#include "core/Overloaded.h"

#include <variant>

namespace quillmere {

RefusalReport reportRefusal(const Refusal& refusal, const Command& command, DesktopWords words) {
    const std::string said = command.text();
    const std::string reason = refusal.text(words);
    const auto own = [](std::string line, bool error = false, const std::string& hint = {}) {
        std::string answer = hint.empty() ? line : line + "; " + hint;
        return RefusalReport{std::move(line), error, std::move(answer)};
    };
    const auto plain = [&] { return RefusalReport{said + ": " + reason, false, reason}; };
    const auto is = [&command]<class Alternative>(Alternative) {
        return std::holds_alternative<Alternative>(command.value);
    };
    return std::visit(
        Overloaded{
            [&](const Refusal::Paused&) {
                return own(said + ": paused", false, "\"quillmere pause\" resumes tiling");
            },
            [&](const Refusal::NoFocusedWindow&) {
                if (is(Command::ToggleFullScreen{}))
                    return own("fullscreen: no window has focus");
                if (is(Command::FullScreenPair{}))
                    return own("fullscreen pair: no tiled window has focus");
                return own(said + ": no tracked window has focus");
            },
            // The line says what the window manager saw; the answer, what the user can tell.
            [&](const Refusal::FocusedWindowUntracked&) {
                return RefusalReport{said + ": no tracked window has focus", false, reason};
            },
            [&](const Refusal::NotTiled&) {
                return is(Command::FullScreenPair{})
                           ? own("fullscreen pair: no tiled window has focus", false, reason)
                           : plain();
            },
            [&](const Refusal::NoPairPartner& r) {
                return own("fullscreen pair: " + std::to_string(r.window) + " has no neighbour to pair with",
                           false, reason);
            },
            [&](const Refusal::NoFullScreenTile& r) {
                return own("fullscreen pair: " + r.app + " has no Full Screen Tile menu item", false, reason);
            },
            [&](const Refusal::FullScreenRefused& r) {
                return own("fullscreen: " + r.app + " refused", true);
            },
            [&](const Refusal::NoFullScreenSpace&) {
                return own("space fullscreen: no full-screen apps on this display");
            },
            [&](const Refusal::FullScreenSpace& r) {
                return own("send " + std::to_string(r.number) +
                           ": a full-screen app's Space, can't take windows");
            },
            [&](const Refusal::DisplayInFullScreen& r) {
                return own("send display: " + r.display + " is showing a full-screen app");
            },
            [&](const Refusal::NoActiveDisplay&) {
                return is(Command::FocusDisplay{}) ? own("focus display: nothing to do, no active display")
                                                   : plain();
            },
            [&](const Refusal::NoOtherDisplay& r) {
                return is(Command::FocusDisplay{}) ? own("focus display: nothing to do, " +
                                                             std::to_string(r.displays) + " display(s)",
                                                         false, reason)
                                                   : plain();
            },
            [&](const Refusal::NoSuchProfile& r) { return own("no profile " + r.name, true); },
            [&](const Refusal::ProfileUnreadable& r) { return own("no profile " + r.name, true, reason); },
            [&](const Refusal::LoadCancelled& r) {
                return own("load " + r.name + ": cancelled, captured in the other Spaces mode");
            },
            [&](const Refusal::ConfigurationBroken&) {
                return own(said + ": config.json has an error, not saving", true);
            },
            [&](const auto&) { return plain(); },
        },
        refusal.why);
}

} // namespace quillmere
