#pragma once

#include "platform/bridge/Bridge.h"
#include "platform/gnome/GnomeExtensionFiles.h"
#include "platform/gnome/GnomeExtensionStateWatcher.h"
#include "platform/gnome/GnomeRunFile.h"

#include <QDBusConnection>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace quillmere {

// GNOME Shell as the bridge's host: the bridge is Quillmere's extension, which the user installs and turns
// on, and which calls on Quillmere's service by itself whenever the run file (GnomeRunFile) names a new
// Quillmere. Nothing is loaded or taken out; loading writes that file and asks the shell whether the
// extension runs, so that a start without it does not wait for a Hello that cannot come. The shell's own
// Extensions interface tells how the extension stands, and its setting of enabled extensions whether the user
// turned it on.
//
// The shell says when it stops the extension, which ends the session at once; only the shell's own process
// is heard saying so, for any program may take the shell's name and say anything under it. Quillmere never
// turns the extension on itself: the shell runs it again by itself where it stopped it (the screen locked,
// the extension updated), and it then says Hello; the only thing EnableExtension would change is the user's
// own choice to turn it off; and an extension that failed runs again only in a new session of the shell.
class GnomeShellHost final : public Bridge::Host {
  public:
    static constexpr const char* service = "org.gnome.Shell";
    static constexpr int callTimeoutMilliseconds = 3000;

    // `shellMajor` picks the extension's form; none when GNOME Shell's version is not known.
    GnomeShellHost(QDBusConnection connection, GnomeExtensionFiles files, std::optional<int> shellMajor)
        : connection_(std::move(connection)), files_(std::move(files)), shellMajor_(shellMajor),
          runFile_(GnomeRunFile::shellRuntimeFolder()) {}

    std::string compositor() const override { return "GNOME Shell"; }
    DesktopEnvironment environment() const override { return DesktopEnvironment::gnome; }
    QString busName() const override { return service; }
    bool maximizesLargeNewWindows() const override { return true; }
    std::optional<std::string> load(const Bridge::Introduction& introduction) override;
    void unload() override {}
    bool loadsAgain() const override { return false; }
    bool watchRemoval(Removed removed) override;
    // The extension's Hello names the shell: "gnome-shell 43.9".
    std::string version(const std::string& api) const override;
    std::optional<std::string> withoutPictures() const override { return std::nullopt; }
    bool movesPointer() const override { return true; }
    void describe(BridgeFacts& facts) const override;
    std::string toRunThisVersion() const override {
        return "log out and in again: GNOME Shell on Wayland runs an updated extension only from the next "
               "login";
    }

  private:
    // What the shell says of the extension: its state (1 runs it, on every version) and error; none when
    // the shell does not know it.
    struct ShellInfo {
        int state = 0;
        std::string error;
    };
    std::optional<ShellInfo> shellInfo() const;
    static ShellInfo read(const QVariantMap& info);
    // Why the extension does not run, as the shell tells it; none when it runs.
    static std::optional<std::string> notRunning(const ShellInfo& info);

    QDBusConnection connection_;
    GnomeExtensionFiles files_;
    std::optional<int> shellMajor_;
    GnomeRunFile runFile_;
    std::unique_ptr<GnomeExtensionStateWatcher> stateWatcher_;
};

// Whether the user turned the extension on in GNOME Shell's settings (and extensions are not all off).
bool gnomeExtensionEnabled(std::string_view uuid);

} // namespace quillmere
