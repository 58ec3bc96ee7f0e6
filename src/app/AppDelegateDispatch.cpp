#include "app/AppDelegate.h"

#include "platform/Log.h"
#include "shell/RemoteCommand.h"
#include "wm/RefusedCommandLog.h"

namespace quillmere {

namespace {

// What changes only Quillmere itself (a setting, the pause, its Settings window) needs nothing of the
// desktop; everything else acts on the windows as the desktop last told them.
bool actsOnWindows(const Command& command) {
    return !std::holds_alternative<Command::Toggle>(command.value) &&
           !std::holds_alternative<Command::TogglePause>(command.value) &&
           !std::holds_alternative<Command::OpenSettings>(command.value);
}

} // namespace

void AppDelegate::remote(const std::string& text, const CommandReply& reply,
                         const std::optional<Refusal>& behind) {
    const auto command = readRemoteCommand(text);
    if (!command) {
        reply(unknownCommandAnswer(text));
        return;
    }
    const DesktopWords words = services_.desktop.words;
    if (behind && actsOnWindows(*command)) {
        logRefusal(*behind, *command, words);
        reply(remoteAnswer(*command, *behind, words));
        return;
    }
    if (held(*command)) {
        reply(heldAnswer());
        return;
    }
    const auto answer = [reply, command = *command, words](const CommandOutcome& outcome) {
        reply(remoteAnswer(command, outcome, words));
    };
    if (const auto outcome = perform(*command, answer))
        answer(*outcome);
}

void AppDelegate::hotKeyPressed(const Command& command) {
    log(LogLevel::default_, "command %{public}s", command.text());
    if (!held(command))
        perform(command);
}

bool AppDelegate::held(const Command& command) {
    // Behind an open alert, or behind commands still waiting for one that closed.
    if (!alerts_.open() && held_.empty())
        return false;
    held_.push_back(command);
    return true;
}

void AppDelegate::runHeld() {
    while (!held_.empty() && !alerts_.open()) {
        const Command next = std::move(held_.front());
        held_.pop_front();
        perform(next);
    }
}

void AppDelegate::later(std::function<void()> work) {
    services_.queue.after(MainQueue::Duration::zero(), lifetime_.guarded(std::move(work)));
}

std::optional<CommandOutcome> AppDelegate::perform(const Command& command, WindowManager::Settled settled) {
    // Opening cannot fail, and building the window the first time may outlast the command line's wait, so
    // the answer goes first.
    if (std::holds_alternative<Command::OpenSettings>(command.value)) {
        later([this] { openSettings(); });
        return CommandOutcome();
    }
    const auto* toggle = std::get_if<Command::Toggle>(&command.value);
    if (!toggle && checkAccessibility())
        return settled ? manager_->perform(command, std::move(settled)) : manager_->perform(command);
    // The window manager says itself why it did nothing; what the shell refuses is said here.
    const CommandOutcome outcome =
        toggle ? switchSetting(toggle->setting) : CommandOutcome(Refusal::NoPermission{});
    logRefusal(outcome, command, services_.desktop.words);
    return outcome;
}

CommandOutcome AppDelegate::switchSetting(SettingToggle setting) {
    // Saving would replace a file the user still has to mend.
    if (config_.error())
        return Refusal::ConfigurationBroken{};
    Settings settings = config_.settings();
    settings.flip(setting);
    // Dimming is a shade drawn over the other windows, which only a compositing manager shows.
    WindowManagerReader* windowManager = services_.desktop.windowManager;
    if (setting == SettingToggle::dim && settings.dimsInactive() && windowManager &&
        !windowManager->read().compositing)
        return Refusal::NoCompositor{};
    config_.save(settings);
    return {};
}

void AppDelegate::statusChanged(const WindowManager::Status& status) {
    status_ = status;
    if (miniMap_)
        miniMap_->model().setStatus(status);
    updateTitle();
}

void AppDelegate::configurationChanged(ConfigStore& store) {
    manager_->update(store.settings());
    previews_.setEnabled(store.settings().showsWindowPreviews());
    if (miniMap_) {
        miniMap_->model().setSettings(store.settings());
        miniMap_->model().setConfigError(store.error());
    }
    updateTitle();
    if (settingsWindow_)
        settingsWindow_->model().refresh();
}

} // namespace quillmere
