#pragma once

#include "shell/entry/CommandSender.h"

namespace quillmere {

// The exit statuses of the front program, as "--help" and the manual page list them.
struct FrontStatus {
    // The command was carried out; or "--help", "--version" or "--install-gnome-extension" did their work.
    static constexpr int done = 0;
    // The command did nothing, and standard error says why; or the application could not start.
    static constexpr int failed = 1;
    // The words are not a command; nothing was sent.
    static constexpr int badWords = 2;
    // No running copy took the command; nothing was sent.
    static constexpr int notRunning = 3;
    // The running copy took the command but did not say that it was carried out: it did not answer in time,
    // or it holds the command until its open dialog is closed.
    static constexpr int notKnown = 4;
};

int frontStatus(CommandSend::Outcome outcome);

} // namespace quillmere
