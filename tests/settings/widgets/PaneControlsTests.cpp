/*
 * Tests two settings controls on their own: an opacity slider that shows a percentage, clamps what
 * it is given to its range, and reports through onChange only when a drag ends or a key step
 * lands; and a layout picker whose segments report only the user's clicks. Each test records every
 * callback in a vector and checks that list.
 */
#include "settings/LayoutModePicker.h"
#include "settings/OpacitySlider.h"

#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace quillmere {
namespace {

TEST(OpacitySlider, ADragWritesOnceWhenItEnds) {
    // The percentage text depends on the default locale, so it is fixed here and set back to C at
    // the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    OpacitySlider slider("Dimming", Settings::dimOpacityRange);
    std::vector<double> writes;
    slider.onChange = [&](double value) { writes.push_back(value); };
    slider.setValue(0.3);
    EXPECT_EQ(slider.percentage(), "30%");

    slider.slider()->setSliderDown(true);
    // Positions 26 to 75 are moved through while the slider is held down, and the last one is
    // expected to show as 80%, yet nothing may be written until release.
    for (int position = 26; position <= 75; ++position)
        slider.slider()->setSliderPosition(position);
    EXPECT_EQ(slider.percentage(), "80%");
    EXPECT_TRUE(writes.empty());
    slider.slider()->setSliderDown(false);
    EXPECT_EQ(writes, (std::vector<double>{0.8}));

    // A press and release with no move in between writes nothing more.
    slider.slider()->setSliderDown(true);
    slider.slider()->setSliderDown(false);
    EXPECT_EQ(writes.size(), 1u);
    QLocale::setDefault(QLocale::c());
}

TEST(OpacitySlider, AKeyStepWritesAtOnce) {
    OpacitySlider slider("Border opacity", Settings::borderOpacityRange);
    std::vector<double> writes;
    slider.onChange = [&](double value) { writes.push_back(value); };
    slider.setValue(0.5);
    // One right-arrow step from 0.5 is written at once as 0.51, with no drag to wait for.
    QTest::keyClick(slider.slider(), Qt::Key_Right);
    EXPECT_EQ(writes, (std::vector<double>{0.51}));
}

TEST(OpacitySlider, AnOutOfRangeValueShowsAtTheNearestEndWithoutAWrite) {
    OpacitySlider slider("Border opacity", Settings::borderOpacityRange);
    std::vector<double> writes;
    slider.onChange = [&](double value) { writes.push_back(value); };
    // 5 lies above the border range and 0 below it; the slider shows the nearest ends, 1.0 and
    // 0.1, and setValue never calls onChange.
    slider.setValue(5);
    EXPECT_DOUBLE_EQ(slider.shownValue(), 1.0);
    slider.setValue(0);
    EXPECT_DOUBLE_EQ(slider.shownValue(), 0.1);
    EXPECT_TRUE(writes.empty());
}

TEST(LayoutModePicker, OffersTileStackAndFloatAndTellsOnlyTheUsersChoice) {
    LayoutModePicker picker(DesktopWords::mac);
    std::vector<LayoutMode> chosen;
    picker.onChoose = [&](LayoutMode mode) { chosen.push_back(mode); };
    // A mode set from code is not reported; only the click below reaches onChoose.
    picker.setMode(LayoutMode::stack);
    EXPECT_EQ(picker.mode(), LayoutMode::stack);
    EXPECT_EQ(picker.segment(LayoutMode::bsp)->toolTip(), "Tile: windows sit side by side");
    QTest::mouseClick(picker.segment(LayoutMode::float_), Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<LayoutMode>{LayoutMode::float_});
    EXPECT_EQ(picker.accessibleName(), "Layout");
}

} // namespace
} // namespace quillmere
