#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Where the application keeps its drawings: the symbols and its own icon.
constexpr const char* drawingFolders[] = {":/symbols", ":/icon"};

QStringList shippedDrawings() {
    QStringList drawings;
    for (const char* folder : drawingFolders)
        for (QDirIterator found(folder, {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
             found.hasNext();)
            drawings << found.next();
    return drawings;
}

// Large enough that a hairline covers whole pixels.
constexpr int side = 64;

// At least one pixel more covered than not.
bool inked(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 127)
                return true;
    return false;
}

QImage read(const QString& drawing) {
    QImageReader reader(drawing);
    reader.setScaledSize({side, side});
    return reader.read();
}

// Qt reads SVG through plugins that a Debian release may ship in a package of their own: without them every
// icon drawn from a drawing comes out empty, through the icon engine and the image reader alike.
TEST(SvgDrawings, EveryDrawingTheApplicationShipsRendersThroughQtsPlugins) {
    const QStringList drawings = shippedDrawings();
    ASSERT_TRUE(drawings.contains(":/icon/quillmere.svg"));
    ASSERT_TRUE(drawings.contains(":/symbols/square.grid.2x2.svg"));
    for (const QString& drawing : drawings) {
        EXPECT_TRUE(inked(QIcon(drawing).pixmap(side, side).toImage()))
            << drawing.toStdString() << " as an icon";
        EXPECT_TRUE(inked(read(drawing))) << drawing.toStdString() << " as an image";
    }
}

} // namespace
} // namespace quillmere
