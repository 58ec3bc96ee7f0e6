/*
 * Drives the status item and the windows reached from it. The title shows only after the start.
 * Clicks go to a shared handler, given callbacks to check trust and to toggle the mini map. The
 * Spaces window, the mini map and the main menu are assembled from the delegate's services. The
 * mini map's presence marks the start, and the methods here check it before touching start-only
 * parts.
 */
#include "app/AppDelegate.h"

#include "shell/StatusItemClick.h"

namespace quillmere {

void AppDelegate::updateTitle() {
    // Until the start the item shows the waiting symbol.
    if (!miniMap_)
        return;
    // Redrawn from the last status, the menu bar settings, whether trust was lost and whether the
    // configuration has an error. Both status changes and configuration changes call this.
    statusItem_.showStatus(status_, config_.settings().menuBarSettings(), accessibilityLost_,
                           config_.error().has_value(), services_.desktop.words);
}

void AppDelegate::statusItemClicked() {
    // toggleMiniMap dereferences miniMap_, so it is sound only once started returns true.
    clickStatusItem(statusItem_.icon(),
                    {
                        .checkAccessibility = [this] { checkAccessibility(); },
                        .started = [this] { return miniMap_ != nullptr; },
                        .toggleMiniMap = [this] { miniMap_->toggle(statusItem_.icon()); },
                        .permissionMenu = {.showWelcome = [this] { showWelcome(); },
                                           .checkForUpdates = updateCheck(),
                                           .quit = services_.terminate},
                    });
}

void AppDelegate::openProfiles() {
    // Before the start no Settings window exists, so this does nothing.
    if (settingsWindow_)
        settingsWindow_->showProfiles();
}

void AppDelegate::openSpaces() {
    if (!miniMap_)
        return;
    // Built once on the mini map's model, so both windows share one model; later calls only show
    // it again.
    if (!spacesWindow_)
        spacesWindow_ = std::make_unique<SpacesWindow>(miniMap_->model(), spacesWindowServices());
    spacesWindow_->show();
}

AppIconNamed AppDelegate::appIcon() {
    // Captures this, so the lookup is valid only while the delegate lives.
    return [this](std::string_view name) { return mapIcons_.icon(name); };
}

SpacesWindowServices AppDelegate::spacesWindowServices() {
    return {
        .map = {switcher_, services_.desktop.applications, previews_, wallpaper_, appIcon()},
        .queue = services_.queue,
        .notifications = services_.desktop.notifications,
        .placePanel = services_.placePanel,
        .workArea = services_.workArea,
    };
}

std::unique_ptr<MiniMap> AppDelegate::makeMiniMap() {
    // Every action calls back into the delegate, so the map's buttons pass through the same start
    // checks as the main menu.
    auto miniMap = std::make_unique<MiniMap>(
        MiniMapServices{
            .manager = *manager_,
            .queue = services_.queue,
            .previews = previews_,
            .profiles = profiles_,
            .switcher = switcher_,
            .applications = services_.desktop.applications,
            .wallpaper = wallpaper_,
            .appIcon = appIcon(),
            .notifications = services_.desktop.notifications,
            .ownPid = services_.ownPid,
            .configFile = config_.file(),
            .quit = services_.terminate,
            .words = services_.desktop.words,
        },
        MiniMapActions{
            .captureLayout = [this] { captureLayout(); },
            .editProfiles = [this] { openProfiles(); },
            .openSettings = [this] { openSettings(); },
            .showWelcome = [this] { showWelcome(); },
            .openSpaces = [this] { openSpaces(); },
            .checkForUpdates = updateCheck(),
        });
    // The configuration was loaded before the mini map existed.
    miniMap->model().setSettings(config_.settings());
    miniMap->model().setConfigError(config_.error());
    return miniMap;
}

// updateCheck is called here once and its result kept; it is none where updates come with the
// package.
MainMenuActions AppDelegate::mainMenuActions() {
    return {
        .openSettings = [this] { openSettings(); },
        .checkForUpdates = updateCheck(),
        .openSpaces = [this] { openSpaces(); },
        .openProfiles = [this] { openProfiles(); },
        .showWelcome = [this] { showWelcome(); },
        .quit = services_.terminate,
        .words = services_.desktop.words,
    };
}

} // namespace quillmere
