#pragma once

#include "platform/bridge/Bridge.h"
#include "platform/kwin/KWinKeyboardLayouts.h"
#include "platform/kwin/KWinShortcutPresses.h"
#include "platform/linux/PrivateFolder.h"

#include <QDBusConnection>
#include <QDBusPendingReply>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillmere {

// KWin's scripting interface on the session bus (org.kde.KWin, /Scripting), through which the bridge's
// script at `file` is loaded into KWin and taken out again. Calls wait at most `callTimeout`: a KWin that
// does not answer holds nothing up for longer.
//
// What KWin loads is a copy of the script that names this Quillmere's own connection, its unique name on
// the bus (given to no other connection ever), and carries the token of this run, written into a folder of
// this process's alone: the bridge calls that connection and no other, so that whoever takes Quillmere's name
// meanwhile, or after this Quillmere ended and left its script behind, is never called; and it proves the
// token, which no other script that any program may load into KWin knows. The connection must be the one the
// bridge's service is served on. Any program may have KWin load a script, and a QML script may import any
// file by its path, which a program that monitors the bus reads in the call that loads the bridge: the copy
// is removed as soon as the bridge said Hello, since KWin has read it by then.
class KWinScripting final : public Bridge::Host {
  public:
    static constexpr int callTimeoutMilliseconds = 3000;
    // KWin's name on the session bus.
    static constexpr const char* service = "org.kde.KWin";

    KWinScripting(QDBusConnection connection, std::filesystem::path file)
        : connection_(std::move(connection)), file_(std::move(file)) {}

    std::string compositor() const override { return "KWin"; }
    DesktopEnvironment environment() const override { return DesktopEnvironment::kdePlasma; }
    QString busName() const override { return service; }
    SocketHolder socketHolder() const override { return SocketHolder::compositorOrItsWrapper; }
    // Loads the script and starts it; a copy loaded before (by a Quillmere that did not end cleanly) is
    // taken out first. The error says why it is not running.
    std::optional<std::string> load(const Bridge::Introduction& introduction) override;
    // Takes the script out; nothing when it is not loaded.
    void unload() override;
    // Removes the copy KWin read.
    void heard() override;
    // KWin says nothing when a script is unloaded: it is asked whether the script is still loaded.
    void checkInside(std::function<void(std::optional<std::string> removed)> answered) override;
    void checkAnswers(std::function<void(bool answers)> answered) override;
    std::string version(const std::string& api) const override { return "KWin script API " + api; }
    std::optional<std::string> withoutPictures() const override {
        return "KWin gives window pictures only to installed programs that ask for them in their desktop "
               "entry";
    }
    bool loaded() const;
    // The keys of KWin's global shortcuts, which its shortcut service tells on the bus.
    void watchInput(std::function<void(EventType type)> came) override;
    // KWin looks a shortcut up by the key with Shift applied through the layout in use.
    bool watchKeyboardLayout(LayoutChanged changed) override;
    // Asked of KWin's shortcut service, which tells the keys each shortcut has.
    void checkShortcut(const BridgeMessages::Shortcut& shortcut,
                       std::function<void(std::optional<std::string> refused)> answered) override;

  private:
    // Whether KWin answers on the bus at all.
    bool kwinAnswers() const;
    // Asks KWin whether the script is loaded, without waiting.
    void askLoaded(std::function<void(const QDBusPendingReply<bool>& reply)> answered) const;
    // Writes the copy KWin loads; its path, or why not.
    Result<std::filesystem::path, std::string> writeCopy(const Bridge::Introduction& introduction);

    QDBusConnection connection_;
    const std::filesystem::path file_;
    // The copy written last, until its bridge said Hello.
    std::optional<std::filesystem::path> copy_;
    PrivateFolder folder_{PrivateFolder::runtimeParent(), "quillmere-kwin-"};
    std::unique_ptr<KWinShortcutPresses> shortcutPresses_;
    std::unique_ptr<KWinKeyboardLayouts> layouts_;
};

} // namespace quillmere
