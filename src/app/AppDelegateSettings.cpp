/*
 * Builds the bundles the Settings window is made from. The settings model reads and writes the
 * configuration and hot keys through the window manager and the desktop. The services build the
 * window's sections on demand. Each section factory returns a widget made with new, which the
 * caller must parent or delete. Every factory captures this, so none may run after the delegate
 * has gone.
 */
#include "app/AppDelegate.h"
#include "app/CommandLineSection.h"
#include "app/UpdatesSection.h"

#include "menubar/ArrangementStrip.h"
#include "profiles/ProfilesTab.h"
#include "wm/UnlistedApps.h"

#include <QCoreApplication>

namespace quillmere {

std::unique_ptr<SettingsModel> AppDelegate::settingsModel() {
    // manager_->hotkeys() is dereferenced, so this must not run while it returns null.
    return std::make_unique<SettingsModel>(SettingsModelServices{
        .config = config_,
        .hotkeys = *manager_->hotkeys(),
        .manager = *manager_,
        .profiles = profiles_,
        .spaces = spaces_,
        .previews = previews_,
        .accessibility = services_.desktop.accessibility,
        .preferences = services_.desktop.preferences,
        .windowManager = services_.desktop.windowManager,
        .words = services_.desktop.words,
        .environment = services_.desktop.environment,
        .displays = services_.desktop.displays,
        .symbols = symbols_,
        .keyMonitors = keyMonitors_,
        .trash = trash_,
        .queue = services_.queue,
    });
}

SettingsServices AppDelegate::settingsServices() {
    // The program path comes from where the running executable sits: /usr/bin gives
    // /usr/bin/quillmere. The login item and the command-line link both point there.
    const std::filesystem::path programs = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path program = programs / "quillmere";
    return SettingsServices{
        .defaults = services_.defaults,
        .installed = services_.desktop.installed,
        .running = services_.desktop.applications,
        .dockPresence = services_.dockPresence,
        .configFile = config_.file(),
        .loginItem = LoginItem(LoginItem::defaultFile(), program),
        .systemTiling = services_.desktop.systemTiling,
        .pointer = services_.desktop.pointer,
        .screenCaptureAllowed = [this] { return services_.desktop.screenCapture.preflightAccess(); },
        .requestScreenCapture = [this] { services_.desktop.screenCapture.requestAccess(); },
        .mainScreenWidth = [this]() -> std::optional<double> {
            // Gives none when the displays report no main screen, and otherwise the width of its
            // frame.
            const auto screen = services_.desktop.displays.mainScreen();
            return screen ? std::optional(screen->frame.width()) : std::nullopt;
        },
        .trayHelp = [this] { return currentTrayHelp(); },
        .openSystemSettings = services_.openSystemSettings,
        .updatesSection =
            [this] {
                // Made afresh on each call. Its update check is none where updates come with the
                // package.
                return new UpdatesSection(services_.defaults, updateCheck(), builtVersionText(),
                                          UpdatesSection::bundledAcknowledgements());
            },
        .commandLineSection =
            [this, program, programs] {
                // The guide is found relative to the executable:
                // /usr/bin/../share/doc/quillmere/README.md normalizes to
                // /usr/share/doc/quillmere/README.md.
                return new CommandLineSection(
                    CommandLineSettings({.frontExecutable = program.string(),
                                         .homeFolder = services_.homeFolder.string(),
                                         .runAsAdministrator = runWithPkexec}),
                    (programs / ".." / "share" / "doc" / "quillmere" / "README.md").lexically_normal(),
                    services_.desktop.words);
            },
        .profilesContent = [this](SettingsModel& model, InstalledApps& apps, AppIcons& icons) -> QWidget* {
            ProfilesServices profiles{
                .apps = apps,
                .icons = icons,
                .displays = services_.desktop.displays,
                .symbols = symbols_,
                .folder = profiles_.directory(),
                .displayStrip = [this](const std::vector<DisplayStripItem>& items,
                                       const std::optional<std::string>& selected, double height,
                                       std::function<void(const std::string&)> select) -> QWidget* {
                    // The strip draws with the shared wallpaper. Each item is copied field by
                    // field into the strip's own type, and the selection callback is handed over.
                    auto* strip = new ArrangementStrip(wallpaper_, height);
                    std::vector<ArrangementItem> arranged;
                    for (const DisplayStripItem& item : items)
                        arranged.push_back({.id = item.id, .name = item.name, .frame = item.frame});
                    strip->setItems(std::move(arranged), selected);
                    strip->select = std::move(select);
                    return strip;
                },
                .previews = &previews_,
                .wallpaper =
                    [this](const std::optional<std::string>& display) { return wallpaper_.image(display); },
                .desktops = [this] { return spaces_.desktops(); },
                .unlistedApps =
                    [this](const Profile& profile) {
                        // Takes the running applications as they are at the moment of the call,
                        // along with the application's own pid.
                        return unlistedApps(profile, services_.desktop.applications.runningApplications(),
                                            services_.ownPid, std::nullopt);
                    },
            };
            // The tab takes the model and the profile services; the caller owns the returned
            // widget.
            return new ProfilesTab(model, std::move(profiles));
        },
    };
}

} // namespace quillmere
