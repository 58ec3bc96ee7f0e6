/*
 * Draws pictures of the profile designer into the build's pictures folder. The fixture replaces
 * the wallpaper, desktops and running-app services with fixed fakes and stores a "Work" profile
 * that spans two displays. `spanning()` builds, sizes and settles the designer from that stored
 * profile. The test saves three pictures: the designer alone, the designer with a tile's menu
 * open, and the "when applied" section on a page of its own.
 */
#include "profiles/TileMenu.h"
#include "profiles/WhenAppliedSection.h"
#include "profiles/widgets/DesignerFixture.h"
#include "support/BuildPaths.h"
#include "support/Snapshots.h"
#include "support/WindowPicture.h"

#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace quillmere {
namespace {

using namespace snapshots;

// A desktop picture: a dusk gradient, as a display might show.
std::shared_ptr<const Image> dusk(int hue) {
    // The image is 320×200 with four bytes per pixel in row order, so 256,000 bytes. Hue moves one
    // degree every 8 pixels across and wraps at 360, so hue 200 spans 200–239. Brightness drops by
    // one every two rows, from 255 at the top to 156 at row 199. Alpha is always 255.
    auto image = std::make_shared<Image>();
    image->width = 320;
    image->height = 200;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const QColor colour = QColor::fromHsv((hue + x / 8) % 360, 120, 255 - y / 2);
            image->rgba.insert(image->rgba.end(), {static_cast<std::uint8_t>(colour.red()),
                                                   static_cast<std::uint8_t>(colour.green()),
                                                   static_cast<std::uint8_t>(colour.blue()), 255});
        }
    return image;
}

// Desktop ids are the numeric id times 100 plus n, so id "1" with two desktops gives 101 and 102.
// The first one is current. The id must parse with `std::stoi`, and `desktops` must be at least
// one because `front()` is taken.
DisplaySpaces display(std::string id, std::string name, Rect frame, int desktops) {
    std::vector<SpaceId> spaces;
    for (int n = 1; n <= desktops; ++n)
        spaces.push_back(static_cast<SpaceId>(std::stoi(id) * 100 + n));
    return {std::move(id), {.name = std::move(name)}, frame, spaces, spaces.front()};
}

// The second frame starts at x 2560, the first frame's width, so it sits to the right of the first
// and 400 pixels lower.
const Rect studio{0, 0, 2560, 1440};
const Rect laptop{2560, 400, 1512, 982};

class DesignerPictures : public DesignerTest {
  protected:
    DesignerPictures() {
        // The first display gets hue 200 and any other name, or none, gets hue 20, so the two
        // displays show different gradients.
        services.wallpaper = [](const std::optional<std::string>& display) {
            return dusk(display == "Studio Display" ? 200 : 20);
        };
        services.desktops = [] {
            return Desktops({display("1", "Studio Display", studio, 2), display("2", "Built-in Retina Display", laptop, 3)});
        };
        services.unlistedApps = [](const Profile&) {
            std::vector<RunningApplication> running;
            for (const char* name : {"Photos", "Music", "Zoom"})
                running.push_back({.processIdentifier = static_cast<std::int32_t>(running.size() + 1),
                                   .localizedName = name});
            return running;
        };
        // Adapts `SpaceDesign::newRefs` to a plain vector of app ids, so the profile below can be
        // written inline.
        const auto refs = [](std::vector<std::string> apps) { return SpaceDesign::newRefs(apps); };
        // The profile arranges desktop 1 on each display and desktop 4 on the first. It records
        // four desktops on the first display, while the fake service reports two.
        store({.name = "Work",
               .spansDisplays = true,
               .displays = std::vector<ProfileDisplay>{{.identity = {.name = "Studio Display"}, .frame = studio, .desktops = 4},
                                                       {.identity = {.name = "Built-in Retina Display"},
                                                        .frame = laptop,
                                                        .desktops = 3}},
               .spaces = {{.space = 1,
                           .tree = h(0.62, tile(refs({"com.apple.Safari"})),
                                     v(0.5, tile(refs({"com.apple.mail", "com.apple.Notes"})), tile())),
                           .floating = refs({"com.apple.Notes"}),
                           .display = "Studio Display"},
                          {.space = 1, .tree = tile(refs({"com.apple.mail"})), .display = "Built-in Retina Display"},
                          {.space = 4, .tree = tile(), .display = "Studio Display"}},
               .hideUnlisted = true,
               .open = std::map<std::string, std::vector<std::string>>{{"com.apple.Safari", {"https://example.com/board"}},
                                                                       {"com.apple.mail", {"$ fetchmail"}}}});
    }

    // "designer" becomes <pictures>/profiles-designer.png. The names differ from those the
    // Profiles window pictures use, so no file is overwritten.
    static QString file(const QString& name) {
        return QString(buildPaths::pictures) + "/profiles-" + name + ".png";
    }

    SpaceDesigner& spanning() {
        const Profile& profile = stored("Work");
        SpaceDesigner& view = designer("Work",
                                       {part("Studio Display", "Studio Display", studio, profile, 1),
                                        part("Built-in Retina Display", "Built-in Retina Display", laptop, profile, 1)},
                                       "Studio Display");
        view.move(40, 40);
        // The height comes from the view's own `heightForWidth` at 780, and the widgets are
        // settled so that pictures are taken after layout has finished.
        view.resize(780, view.heightForWidth(780));
        settleWidgets();
        return view;
    }
};

TEST_F(DesignerPictures, designerOverTwoDisplaysWithATileMenuAndWhenApplied) {
    // The folder has to exist before any picture can be saved into it.
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    SpaceDesigner& view = spanning();
    saveWindowPicture(view, file("designer"));

    LayoutCanvas& canvas = *view.canvases().front();
    const auto tile = canvas.tileRect({true, false});
    ASSERT_TRUE(tile);
    // The click lands on the centre of the tile's rect, and it should open that tile's menu on the
    // canvas.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, tile->center());
    ASSERT_NE(canvas.menu(), nullptr);
    // The menu is a window of its own: the picture takes the part of the screen both cover.
    ASSERT_TRUE(drawnOnScreen(*canvas.menu()));
    // The two frames are joined in screen coordinates, and the grab from window 0 reads that
    // rectangle of the screen.
    const QRect both = view.frameGeometry().united(canvas.menu()->frameGeometry());
    const QPixmap picture = view.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
    EXPECT_TRUE(picture.save(file("designer-tile-menu")));
    // The menu is closed before the second page is built, so it does not cover that page's
    // picture.
    canvas.menu()->close();

    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(20, 20, 20, 20);
    // The section is parented to the stack-allocated page, so it is destroyed when the page goes
    // out of scope.
    auto* section = new WhenAppliedSection(*model, services, stored("Work"), &page);
    // The "open on launch" part is expanded so that its contents appear in the picture.
    section->openOnLaunch().setExpanded(true);
    column->addWidget(section);
    column->addStretch();
    page.move(40, 40);
    page.show();
    page.resize(700, 600);
    settleWidgets();
    saveWindowPicture(page, file("when-applied"));
}

} // namespace
} // namespace quillmere
