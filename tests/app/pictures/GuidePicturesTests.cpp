/*
 * Renders the setup guide's pages and two sections of the General pane on a simulated desktop,
 * checks that key areas are not blank, and saves PNG pictures in the build's pictures folder to be
 * looked at by eye. Each test builds its own ManualMainQueue and SimulatedDesktop, hands them to
 * the widget under test, shows it and captures it with windowPicture. The colours helper is the
 * only pixel check: a part must hold more than two distinct colours to count as drawn. The checks
 * are EXPECTs, so a picture is still saved when one of them fails.
 */
#include "app/CommandLineSection.h"
#include "app/UpdatesSection.h"
#include "app/Welcome.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/BuildPaths.h"
#include "support/FixedWindowManager.h"
#include "support/WindowPicture.h"

#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace quillmere {
namespace {

using Page = WelcomeModel::Page;

// How many colours the part of the picture holds: one for an empty area.
std::size_t colours(const QImage& picture, const QRect& part) {
    // Collects distinct pixel values in a set; the bounds are inclusive because QRect's right()
    // and bottom() are the last column and row, and a part of zero width or height gives 0 because
    // the loops never run.
    std::set<QRgb> seen;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            seen.insert(picture.pixel(x, y));
    return seen.size();
}

// The guide's pages as an X server draws them, each on its own and the permission and keys pages side by side,
// for a look by eye.
TEST(GuidePictures, EveryPage) {
    // Every save below needs the folder, and mkpath also succeeds when the folder is already
    // there.
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    desktop.setTrusted(false);
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.keys = KeyPreset::aerospace().settingsKeys();
    // The dock callback ignores activation changes, since only the drawn window matters here.
    DockPresence dockPresence([](ActivationPolicy) {});
    // The settings lambda captures by reference, so Welcome sees the aerospace keys set just above
    // rather than the defaults.
    Welcome welcome({.accessibility = desktop,
                     .preferences = desktop,
                     .spaceCount = [] { return 4; },
                     .openSystemSettings = [](const std::string&) {},
                     .settings = [&] { return settings; }},
                    queue, desktop, dockPresence, [](const KeyPreset::KeyMap&) {});

    std::map<Page, QImage> pages;
    const std::pair<Page, QString> named[] = {
        {Page::permission, "permission"}, {Page::macOS, "macos"}, {Page::presets, "presets"}, {Page::keys, "keys"}};
    // Each page is shown, captured, checked and saved under its own name, then kept in the map for
    // the side-by-side picture.
    for (const auto& [page, name] : named) {
        welcome.show(page);
        WelcomeView& window = *welcome.window();
        const QImage picture = windowPicture(window).toImage();
        // The capture is in device pixels, so its size is the logical size times devicePixelRatio:
        // a 600 by 400 window at ratio 2 gives 1200 by 800.
        ASSERT_EQ(picture.size(), window.size() * window.devicePixelRatio());
        // The button's geometry is relative to its parent, so it is shifted by the parent's offset
        // inside the window to get window coordinates.
        const QRect button = window.mainButton()->geometry().translated(
            window.mainButton()->parentWidget()->mapTo(&window, QPoint(0, 0)));
        EXPECT_GT(colours(picture, button), 2u) << "the main button is drawn";
        // A strip 40 high, inset 24 from the left, top and right, where the header sits; the width
        // loses 48 for the two side insets.
        const QRect top(24, 24, window.width() - 48, 40);
        EXPECT_GT(colours(picture, top), 2u) << "the page's header is drawn";
        EXPECT_TRUE(picture.save(QString(buildPaths::pictures) + "/guide-" + name + ".png"));
        pages[page] = picture;
    }
    const QImage& first = pages[Page::permission];
    const QImage& last = pages[Page::keys];
    // The two pages must differ, or the combined picture would show the same image twice.
    EXPECT_NE(first, last);

    // A 16 pixel white gap separates the pages; the height follows the first page only.
    QImage both(first.width() + last.width() + 16, first.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, first);
    painter.drawImage(first.width() + 16, 0, last);
    // Drawing must be finished on the image before it is saved.
    painter.end();
    EXPECT_TRUE(both.save(QString(buildPaths::pictures) + "/guide.png"));
    welcome.window()->close();
}

// The General pane's Updates and Command line sections, for a look by eye.
TEST(GuidePictures, UpdatesAndCommandLineSections) {
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    // A plain 600 by 420 widget holds the two sections in a column, with a stretch pushing them to
    // the top.
    QWidget window;
    window.resize(600, 420);
    auto* column = new QVBoxLayout(&window);
    auto* updates = new QGroupBox("Updates");
    (new QVBoxLayout(updates))
        ->addWidget(new UpdatesSection(desktop, [] {}, "0.1.0 (7)", UpdatesSection::bundledAcknowledgements()));
    column->addWidget(updates);
    column->addWidget(new CommandLineSection(CommandLineSettings({.frontExecutable = "/nowhere/quillmere",
                                                                  .homeFolder = "/nowhere",
                                                                  .runAsAdministrator = runWithPkexec}),
                                             "/nowhere/README.md", DesktopWords::mac));
    column->addStretch();
    window.show();
    const QImage picture = windowPicture(window).toImage();
    // The whole picture is checked here rather than one part of it.
    EXPECT_GT(colours(picture, QRect(QPoint(0, 0), picture.size())), 2u);
    EXPECT_TRUE(picture.save(QString(buildPaths::pictures) + "/general-updates-and-command-line.png"));
}

// The page of setup checks beside an X11 window manager.
TEST(GuidePictures, TheChecksPageBesideAWindowManager) {
    // The folder is made again because test order is not fixed and this test may run alone.
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    // Unlike the first test, this one passes a window manager, so the checks page is drawn with
    // one present.
    FixedWindowManager openbox;
    DockPresence dockPresence([](ActivationPolicy) {});
    Welcome welcome({.accessibility = desktop,
                     .preferences = desktop,
                     .windowManager = &openbox,
                     .spaceCount = [] { return 4; },
                     .openSystemSettings = [](const std::string&) {},
                     .settings = [] { return Settings::default_(DesktopWords::mac); }},
                    queue, desktop, dockPresence, [](const KeyPreset::KeyMap&) {});
    welcome.show(Page::macOS);
    WelcomeView& window = *welcome.window();
    const QImage picture = windowPicture(window).toImage();
    const QRect top(24, 24, window.width() - 48, 40);
    EXPECT_GT(colours(picture, top), 2u) << "the page's header is drawn";
    EXPECT_TRUE(picture.save(QString(buildPaths::pictures) + "/guide-setup-x11.png"));
    window.close();
}

} // namespace
} // namespace quillmere
