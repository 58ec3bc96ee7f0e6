#pragma once

#include "menubar/SpacesWindow.h"
#include "support/ManagedDesktop.h"

#include <QApplication>
#include <QRect>
#include <QStyle>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The Spaces overview over a managed desktop, with the model and desktop pictures it draws from, the frames
// it asked the desktop to place it at and the applications whose icons it asked for.
struct OverviewOnDesktop {
    explicit OverviewOnDesktop(ManagedDesktop& managed)
        : wallpaper(managed.spaces, managed.desktop, managed.desktop, managed.desktop),
          model(managed.manager(), managed.queue, managed.previews, managed.profiles, {}),
          window(model,
                 {.map = {managed.switcher, managed.desktop, managed.previews, wallpaper,
                          [this](std::string_view name) {
                              iconsAsked.emplace_back(name);
                              return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32);
                          }},
                  .queue = managed.queue,
                  .notifications = managed.desktop,
                  .placePanel = [this](QWidget& panel) { placed.push_back(panel.geometry()); },
                  .workArea = [this] { return workArea; }}) {}

    Wallpaper wallpaper;
    MiniMapModel model;
    std::vector<QRect> placed;
    std::vector<std::string> iconsAsked;
    // What the desktop tells of the primary screen's area without its bars; none: Qt's.
    std::optional<Rect> workArea;
    SpacesWindow window;
};

} // namespace quillmere
