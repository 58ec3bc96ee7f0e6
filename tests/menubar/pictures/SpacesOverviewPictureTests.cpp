// The Spaces overview over the built-in desktop as an X server draws it, kept as a picture for a look by eye
// and checked for its shape: the panel's size, and a card wherever the layout put one.

#include "platform/sim/SimulatedScenario.h"
#include "support/BuildPaths.h"
#include "support/OverviewOnDesktop.h"
#include "support/WindowPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(SpacesOverviewPicture, TheBuiltInDesktopInTheOverview) {
    ManagedDesktop managed;
    SimulatedScenario::builtIn().applyTo(managed.desktop);
    managed.start();
    OverviewOnDesktop overview(managed);
    const MiniMapModel& model = overview.model;
    SpacesWindow& window = overview.window;
    window.show();
    ASSERT_TRUE(drawnOnScreen(window.panel()));
    const QRect frame = window.panel().geometry();
    const QImage picture =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    EXPECT_TRUE(picture.save(QString(buildPaths::pictures) + "/spaces-overview.png"));

    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(picture.size(), QSize(visible.width() - 16, frame.height()));
    const std::size_t displays = model.displays().size();
    EXPECT_EQ(frame.height(), displays <= 1 ? 232 : static_cast<int>(displays) * 216 + (static_cast<int>(displays) - 1) * 14 + 40);

    const SpacesMapLayout& layout = window.view().map()->layout();
    std::size_t spaces = 0;
    for (const MiniDisplay& display : model.displays())
        spaces += display.spaces.size();
    EXPECT_EQ(layout.cards.size(), spaces);
    EXPECT_EQ(layout.headers.size(), displays >= 2 ? displays : 0);
    const QRgb panel = picture.pixel(4, frame.height() / 2);
    const QPoint mapOrigin = window.view().map()->mapTo(&window.panel(), QPoint());
    // A card is drawn where something of it differs from the panel: a plain window tile is of the panel's
    // colour, and only its outline and the application's icon, which differs between icon themes, show.
    for (const MapCard& card : layout.cards) {
        const QRect drawn =
            QRect(mapOrigin + QPoint(static_cast<int>(card.picture.minX()), static_cast<int>(card.picture.minY())),
                  QSize(static_cast<int>(card.picture.width()), static_cast<int>(card.picture.height())))
                .intersected(picture.rect());
        if (drawn.isEmpty())
            continue;
        bool differs = false;
        for (int y = drawn.top(); y <= drawn.bottom() && !differs; ++y)
            for (int x = drawn.left(); x <= drawn.right() && !differs; ++x)
                differs = picture.pixel(x, y) != panel;
        EXPECT_TRUE(differs) << "a card is drawn at " << drawn.x() << "," << drawn.y();
    }
}

} // namespace
} // namespace quillmere
