#pragma once

#include "menubar/SpacesWindow.h"
#include "support/ManagedDesktop.h"

#include <QRect>
#include <vector>

namespace quillmere {

// The Spaces overview over a managed desktop, with the model and desktop pictures it draws from, and the
// frames it asked the desktop to place it at.
struct OverviewOnDesktop {
    explicit OverviewOnDesktop(ManagedDesktop& managed)
        : wallpaper(managed.spaces, managed.desktop, managed.desktop, managed.desktop),
          model(managed.manager(), managed.queue, managed.previews, managed.profiles, {}),
          window(model, {.map = {managed.switcher, managed.desktop, managed.previews, wallpaper},
                         .queue = managed.queue,
                         .notifications = managed.desktop,
                         .placePanel = [this](QWidget& panel) { placed.push_back(panel.geometry()); }}) {}

    Wallpaper wallpaper;
    MiniMapModel model;
    std::vector<QRect> placed;
    SpacesWindow window;
};

} // namespace quillmere
