/*
 * Tests three widget helpers: NumberField, ErrorBanner and namedWidgetOfType. NumberField commits
 * a typed number when Return is pressed or the field loses focus, reports a problem text for bad
 * input, and keeps text being typed when a value is set from outside. The fixture's onCommit
 * handler records each committed value and then writes it back with setValue, so a test can check
 * both the list of commits and the text the field shows. ErrorBanner is checked for gaps between
 * its children, and namedWidgetOfType for matching by both object name and class.
 */
#include "widgets/ErrorBanner.h"
#include "widgets/NumberField.h"
#include "widgets/SwitchRow.h"
#include "widgets/WidgetsOfType.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace quillmere {
namespace {

// A padding field in a window with a second field to move the focus to, recording what it commits.
struct NumberFieldTest : testing::Test {
    // The default locale is set before the field is built, so the field parses and formats numbers
    // in it; GermanNumberFieldTest passes its own locale through this parameter.
    explicit NumberFieldTest(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
        QLocale::setDefault(locale);
        field = new NumberField("Padding", Settings::spacingRange, "Auto", &window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        // Writing the committed value back means the field is then holding what it just committed,
        // so typing the same number again is no change and commits nothing.
        field->onCommit = [this](std::optional<double> value) {
            commits.push_back(value);
            field->setValue(value);
        };
        window.show();
        field->field()->setFocus();
    }
    // Restores the C locale so that later tests do not inherit this fixture's locale.
    ~NumberFieldTest() override { QLocale::setDefault(QLocale::c()); }

    // Selecting all first makes the typed text replace the field's contents rather than add to
    // them.
    void type(const QString& text) {
        field->field()->setFocus();
        field->field()->selectAll();
        QTest::keyClicks(field->field(), text);
    }
    void pressReturn() { QTest::keyClick(field->field(), Qt::Key_Return); }
    void leave() {
        other->setFocus();
        // The offscreen platform tells focus changes only through the event.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field->field(), &focusOut);
    }

    QWidget window;
    NumberField* field;
    QLineEdit* other;
    std::vector<std::optional<double>> commits;
};

// commitsAfter is the whole commit list after that step, not just the step's own commit. 250 is
// outside the 0 to 200 range and "abc" is no number, so neither commits. The first "12" commits,
// the second "12" matches the held value and adds nothing, and blank text commits nullopt.
TEST_F(NumberFieldTest, CommitsOnlyGoodTypedNumbersThatChangeTheValue) {
    struct Step {
        QString typed;
        bool viaReturn;
        std::vector<std::optional<double>> commitsAfter;
        QString problem;
    };
    const Step steps[] = {
        {"250", true, {}, "Use a value from 0 to 200."},
        {"abc", false, {}, "Enter a number, or leave it empty for automatic."},
        {"12", true, {12.0}, ""},
        {"12", false, {12.0}, ""},
        {"   ", false, {12.0, std::nullopt}, ""},
    };
    for (const Step& step : steps) {
        type(step.typed);
        step.viaReturn ? pressReturn() : leave();
        EXPECT_EQ(commits, step.commitsAfter) << step.typed.toStdString();
        EXPECT_EQ(field->problem(), step.problem) << step.typed.toStdString();
    }
}

// Return commits 12 and the focus loss that follows sees the same value, so the list holds one
// entry.
TEST_F(NumberFieldTest, ReturnThenLeavingCommitsOnce) {
    type("12");
    pressReturn();
    leave();
    EXPECT_EQ(commits, (std::vector<std::optional<double>>{12.0}));
}

// After an outside setValue(nullopt) clears the text, leaving the field must not commit the 12 it
// had typed earlier.
TEST_F(NumberFieldTest, AValueFromOutsideIsNotWrittenBackWhenTheFieldIsLeft) {
    type("12");
    pressReturn();
    field->setValue(std::nullopt);
    EXPECT_EQ(field->field()->text(), "");
    leave();
    EXPECT_EQ(commits, (std::vector<std::optional<double>>{12.0}));
}

// Text typed but not yet committed survives setValue(7.0) and is what leaving the field commits.
TEST_F(NumberFieldTest, TypingInProgressIsKeptWhenAValueArrivesFromOutside) {
    type("40");
    field->setValue(7.0);
    EXPECT_EQ(field->field()->text(), "40");
    leave();
    EXPECT_EQ(commits, (std::vector<std::optional<double>>{40.0}));
}

struct GermanNumberFieldTest : NumberFieldTest {
    GermanNumberFieldTest() : NumberFieldTest(QLocale(QLocale::German, QLocale::Germany)) {}
};

// Under the German locale "12,5" parses as 12.5 and 7.25 is shown as "7,25".
TEST_F(GermanNumberFieldTest, ReadsAndWritesTheDecimalComma) {
    type("12,5");
    pressReturn();
    EXPECT_EQ(commits, (std::vector<std::optional<double>>{12.5}));
    field->setValue(7.25);
    EXPECT_EQ(field->field()->text(), "7,25");
}

TEST(ErrorBanner, KeepsItsMarkMessageAndButtonsApart) {
    auto* open = new QPushButton("Open config.json");
    auto* revert = new QPushButton("Revert to Last Good");
    ErrorBanner banner("Couldn't read config.json: line 3", {open, revert});
    banner.resize(620, banner.sizeHint().height());
    banner.show();
    QApplication::processEvents();
    // The two buttons must stand at least 6 pixels apart horizontally.
    EXPECT_GE(revert->x() - (open->x() + open->width()), 6);
    std::vector<QRect> parts;
    // Only direct children taller than 2 pixels are compared.
    for (const QWidget* part : banner.findChildren<QWidget*>())
        if (part->parentWidget() == &banner && part->height() > 2)
            parts.push_back(part->geometry());
    // Each child's rectangle is widened by 3 pixels on both sides, so any two children that come
    // within that distance of each other horizontally fail the test.
    for (std::size_t a = 0; a < parts.size(); ++a)
        for (std::size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE(parts[a].adjusted(-3, 0, 3, 0).intersects(parts[b])) << a << " and " << b << " touch";
}

// A QLabel and a SwitchRow share one object name; only the SwitchRow matches, an unknown name
// gives null, and asking for a NumberField under that name gives null too.
TEST(NamedWidgetOfType, PassesOverAWidgetOfAnotherClassWithTheSameName) {
    QWidget root;
    auto* label = new QLabel("Follow after sending", &root);
    label->setObjectName("Follow after sending");
    auto* row = new SwitchRow("Follow after sending", "", &root);
    row->setObjectName("Follow after sending");
    EXPECT_EQ(namedWidgetOfType<SwitchRow>(root, "Follow after sending"), row);
    EXPECT_EQ(namedWidgetOfType<SwitchRow>(root, "Dim other windows"), nullptr);
    EXPECT_EQ(namedWidgetOfType<NumberField>(root, "Follow after sending"), nullptr);
}

} // namespace
} // namespace quillmere
