/*
 * Checks which picture applicationIcon gives: a drawing of its own when the icon theme has nothing
 * for the application, and the theme's image once one is installed. The fixture points Qt's theme
 * lookup at a temporary folder under the theme name hicolor. Its destructor restores the previous
 * search paths and theme name, because both are process-wide settings that later tests would
 * otherwise inherit.
 */
#include "platform/qt/ApplicationIcon.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Icon themes looked up under a folder of the test's own, put back as they were afterwards.
struct ApplicationIconTest : testing::Test {
    TemporaryDirectory themes;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();

    ApplicationIconTest() {
        QIcon::setThemeSearchPaths({QString::fromStdString(themes.path().string())});
        QIcon::setThemeName("hicolor");
    }
    ~ApplicationIconTest() override {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }

    // Renders at 16 by 16 and samples only the centre pixel, which is all either test compares.
    QRgb middle(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); }
};

TEST_F(ApplicationIconTest, IsTheDrawingWhenTheThemeHasNone) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QRgb plate = middle(icon);
    EXPECT_EQ(qAlpha(plate), 255);
    EXPECT_GT(qBlue(plate), qRed(plate) + 80) << "the blue plate between the four tiles";
}

TEST_F(ApplicationIconTest, IsTheThemesWhenItHasOne) {
    // index.theme must declare 16x16/apps as a Fixed 16 pixel directory, or Qt will not look for
    // quillmere.png there.
    std::filesystem::create_directories(themes / "hicolor" / "16x16" / "apps");
    files::write(themes / "hicolor" / "index.theme", "[Icon Theme]\nName=hicolor\nDirectories=16x16/apps\n\n"
                                                     "[16x16/apps]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(
        red.save(QString::fromStdString((themes / "hicolor" / "16x16" / "apps" / "quillmere.png").string())));
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths()); // forgets what was looked up before

    EXPECT_EQ(middle(applicationIcon()), qRgb(255, 0, 0));
}

} // namespace
} // namespace quillmere
