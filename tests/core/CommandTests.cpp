/*
 * Tests Command::parse and Command::text: a table of texts is parsed, printed and parsed again,
 * and the printer and equality are checked on values built directly. Each RoundTrip row gives a
 * text, the command it should parse to or nullopt for a refusal, the printed text when it differs,
 * and whether printing loses information. The round trip requires printing to be stable: the
 * printed text must parse and print to itself, and, unless the row is lossy, parse to the same
 * command.
 */
#include "core/Command.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace quillmere {
namespace {

// Wraps an edge region in a place command, to keep the table short.
Command place(Region::Edge edge) {
    return {Command::Place{Region{edge}}};
}

struct RoundTrip {
    std::string text;
    std::optional<Command> parsed;
    // What the parsed command prints; empty when it prints the text itself.
    std::string printed = "";
    // The printed text reads back as a different command: a truncated amount or a rounded share.
    bool lossy = false;
};

std::ostream& operator<<(std::ostream& out, const RoundTrip& row) {
    // Google Test shows this in failure messages; the quotes make leading and trailing spaces
    // visible.
    return out << "\"" << row.text << "\"";
}

class CommandRoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(CommandRoundTripTest, ParsesPrintsAndParsesBack) {
    const auto& row = GetParam();
    const auto parsed = Command::parse(row.text);
    ASSERT_EQ(parsed, row.parsed);
    // A refused text ends the case once nullopt is confirmed.
    if (!parsed)
        return;
    const auto printed = row.printed.empty() ? row.text : row.printed;
    EXPECT_EQ(parsed->text(), printed);
    const auto reparsed = Command::parse(printed);
    ASSERT_TRUE(reparsed.has_value());
    // Printing the reparsed command must give the same text again.
    EXPECT_EQ(reparsed->text(), printed);
    // Lossy rows skip the equality: "border vertical 12.9" prints "border vertical 12", which
    // reads back as 12, not 12.9.
    if (!row.lossy) {
        EXPECT_EQ(reparsed, parsed);
    }
}

// Worked through the rows: a plus sign or a leading zero is dropped, so "space +3" and "space 03"
// print "space 3". Desktop numbers take the full int64 range down to -9223372036854775808, but
// refuse 9223372036854775808, one past the maximum, and any decimal or exponent. Border amounts
// take hex and exponents, so 0x10 prints 16 and 1e2 prints 100, while inf, nan and a trailing unit
// are refused. Shares run from 0.05 to 0.95, and 0.333 prints as 1/3. A doubled hyphen in a corner
// is tolerated.
const RoundTrip roundTrips[] = {
    // Words: spaces only, exact case, no empty text.
    {"", std::nullopt},
    {"    ", std::nullopt},
    {"focus", std::nullopt},
    {"  focus   west  ", Command{Command::Focus{Direction::west}}, "focus west"},
    {"Focus west", std::nullopt},
    {"focus West", std::nullopt},
    {"\tfocus west", std::nullopt},
    {"focus\twest", std::nullopt},
    {"focus west\t", std::nullopt},
    // Extra words are ignored, but not after a single-word command or one of the exact forms.
    {"focus west now", Command{Command::Focus{Direction::west}}, "focus west"},
    {"zoom now", std::nullopt},
    {"fullscreen pair now", std::nullopt},
    {"toggle dim now", std::nullopt},
    {"space fullscreen next now", std::nullopt},
    {"send display next now", std::nullopt},
    {"layout stack please", Command{Command::SetLayout{LayoutMode::stack}}, "layout stack"},
    {"pop out now", Command{Command::PopOut{}}, "pop out"},
    {"space last now", Command{Command::LastSpace{}}, "space last"},
    // Directions.
    {"swap east", Command{Command::Swap{Direction::east}}},
    {"preselect north", Command{Command::Preselect{Direction::north}}},
    {"join south", Command{Command::Join{Direction::south}}},
    {"join up", std::nullopt},
    // Desktop numbers.
    {"space 3", Command{Command::FocusSpace{3}}},
    {"space +3", Command{Command::FocusSpace{3}}, "space 3"},
    {"space 03", Command{Command::FocusSpace{3}}, "space 3"},
    {"space -1", Command{Command::FocusSpace{-1}}},
    {"space 0", Command{Command::FocusSpace{0}}},
    {"space -9223372036854775808", Command{Command::FocusSpace{std::numeric_limits<std::int64_t>::min()}}},
    {"space 9223372036854775808", std::nullopt},
    {"space 3.0", std::nullopt},
    {"space x", std::nullopt},
    {"space", std::nullopt},
    {"send 10", Command{Command::SendToSpace{10}}},
    {"send +7 later", Command{Command::SendToSpace{7}}, "send 7"},
    {"send 1e1", std::nullopt},
    // Steps.
    {"space next", Command{Command::StepSpace{true}}},
    {"space prev", Command{Command::StepSpace{false}}},
    {"space last", Command{Command::LastSpace{}}},
    {"space fullscreen prev", Command{Command::StepFullScreen{false}}},
    {"space fullscreen next", Command{Command::StepFullScreen{true}}},
    {"space fullscreen", std::nullopt},
    {"space fullscreen last", std::nullopt},
    {"send display next", Command{Command::SendToDisplay{true}}},
    {"send display prev", Command{Command::SendToDisplay{false}}},
    {"send display", std::nullopt},
    {"send next", Command{Command::SendStep{true}}},
    {"send prev", Command{Command::SendStep{false}}},
    {"display next", Command{Command::FocusDisplay{true}}},
    {"display previous", std::nullopt},
    {"stack prev", Command{Command::CycleStack{false}}},
    {"stack next", Command{Command::CycleStack{true}}},
    // Border amounts: truncated toward zero when printed; refused when they cannot be printed as an integer.
    {"border horizontal -100", Command{Command::MoveBorder{Axis::horizontal, -100}}},
    {"border vertical 100 more", Command{Command::MoveBorder{Axis::vertical, 100}}, "border vertical 100"},
    {"border horizontal 0.5", Command{Command::MoveBorder{Axis::horizontal, 0.5}}, "border horizontal 0",
     true},
    {"border vertical 12.9", Command{Command::MoveBorder{Axis::vertical, 12.9}}, "border vertical 12", true},
    {"border vertical -12.9", Command{Command::MoveBorder{Axis::vertical, -12.9}}, "border vertical -12",
     true},
    {"border horizontal +3", Command{Command::MoveBorder{Axis::horizontal, 3}}, "border horizontal 3"},
    {"border horizontal 3.0", Command{Command::MoveBorder{Axis::horizontal, 3}}, "border horizontal 3"},
    {"border horizontal 0x10", Command{Command::MoveBorder{Axis::horizontal, 16}}, "border horizontal 16"},
    {"border horizontal 1e2", Command{Command::MoveBorder{Axis::horizontal, 100}}, "border horizontal 100"},
    {"border horizontal 1e-400", Command{Command::MoveBorder{Axis::horizontal, 0}}, "border horizontal 0"},
    {"border horizontal 9.2e18", Command{Command::MoveBorder{Axis::horizontal, 9.2e18}},
     "border horizontal 9200000000000000000"},
    {"border horizontal -9223372036854775808", std::nullopt},
    {"border horizontal 1e19", std::nullopt},
    {"border horizontal 1e400", std::nullopt},
    {"border horizontal inf", std::nullopt},
    {"border horizontal -infinity", std::nullopt},
    {"border horizontal nan", std::nullopt},
    {"border horizontal \t5", std::nullopt},
    {"border horizontal 5\t", std::nullopt},
    {"border horizontal 5px", std::nullopt},
    {"border horizontal", std::nullopt},
    {"border diagonal 5", std::nullopt},
    // Layouts, mirrors and rotations.
    {"layout bsp", Command{Command::SetLayout{LayoutMode::bsp}}},
    {"layout float", Command{Command::SetLayout{LayoutMode::float_}}},
    {"layout Float", std::nullopt},
    {"mirror vertical", Command{Command::Mirror{Axis::vertical}}},
    {"rotate 90", Command{Command::Rotate{Rotation::quarter}}},
    {"rotate 180", Command{Command::Rotate{Rotation::half}}},
    {"rotate 270", Command{Command::Rotate{Rotation::threeQuarter}}},
    {"rotate 45", std::nullopt},
    // Names: every word after the first, joined by single spaces; tabs belong to the words.
    {"capture   Work   Day  Two ", Command{Command::Capture{"Work Day Two"}}, "capture Work Day Two"},
    {"load Work", Command{Command::Load{"Work"}}},
    {"load a\tb", Command{Command::Load{"a\tb"}}},
    {"capture", std::nullopt},
    {"capture\tWork", std::nullopt},
    // Regions.
    {"place left", place({Direction::west, std::nullopt})},
    {"place left 2/3", place({Direction::west, 2.0 / 3.0})},
    {"place right 3/4", place({Direction::east, 0.75})},
    {"place left 0.333", place({Direction::west, 0.333}), "place left 1/3", true},
    {"place top 0.4", place({Direction::north, 0.4})},
    {"place bottom 0.05", place({Direction::south, 0.05})},
    {"place bottom 0.95", place({Direction::south, 0.95})},
    {"place left 0.04", std::nullopt},
    {"place left 1/25", std::nullopt},
    {"place left 0.96", std::nullopt},
    {"place left 1/2 more", std::nullopt},
    {"place top-left", Command{Command::Place{Region{Region::Corner{Direction::north, Direction::west}}}}},
    {"place top--left", Command{Command::Place{Region{Region::Corner{Direction::north, Direction::west}}}},
     "place top-left"},
    {"place left-top", std::nullopt},
    {"place top-left 1/2", std::nullopt},
    {"place bottom-center-sixth", Command{Command::Place{Region{Region::Sixth{1, 1}}}}},
    {"place middle-left-sixth", std::nullopt},
    {"place column", Command{Command::Place{Region{Region::Column{}}}}},
    {"place center", Command{Command::Place{Region{Region::Center{}}}}},
    {"place center 1/3", std::nullopt},
    {"place", std::nullopt},
    // Toggles.
    {"toggle spacing", Command{Command::Toggle{SettingToggle::spacing}}},
    {"toggle border", Command{Command::Toggle{SettingToggle::border}}},
    {"toggle dim", Command{Command::Toggle{SettingToggle::dim}}},
    {"toggle Dim", std::nullopt},
    {"toggle", std::nullopt},
    // Two-word forms of their own.
    {"pop out", Command{Command::PopOut{}}},
    {"pop in", Command{Command::PopIn{}}},
    {"pop", std::nullopt},
    {"pop up", std::nullopt},
    {"fullscreen pair", Command{Command::FullScreenPair{}}},
    {"fullscreen next", std::nullopt},
    // Single words.
    {"zoom", Command{Command::ToggleZoom{}}},
    {"float", Command{Command::ToggleFloat{}}},
    {"balance", Command{Command::Balance{}}},
    {"retile", Command{Command::Retile{}}},
    {"close", Command{Command::Close{}}},
    {"split", Command{Command::ToggleSplit{}}},
    {"grow", Command{Command::Resize{true}}},
    {" shrink ", Command{Command::Resize{false}}, "shrink"},
    {"restore", Command{Command::Restore{}}},
    {"pause", Command{Command::TogglePause{}}},
    {"settings", Command{Command::OpenSettings{}}},
    {"fullscreen", Command{Command::ToggleFullScreen{}}},
    {"send", std::nullopt},
    {"dance", std::nullopt},
};

// Each row of the table becomes one case of the round trip.
INSTANTIATE_TEST_SUITE_P(Table, CommandRoundTripTest, testing::ValuesIn(roundTrips));

TEST(CommandRoundTripTest, TheTableReachesEveryCase) {
    std::set<std::size_t> cases;
    // Collects the variant indexes the parsed rows reach; matching variant_size means every kind
    // of command appears, and 35 pins that count.
    for (const auto& row : roundTrips)
        if (row.parsed)
            cases.insert(row.parsed->value.index());
    EXPECT_EQ(cases.size(), std::variant_size_v<decltype(Command::value)>);
    EXPECT_EQ(cases.size(), 35u);
}

// Values built elsewhere: menus and the Profiles editor construct commands without going through the text.
TEST(CommandPrinterTest, ValuesThatHaveNoExactTextPrintWithoutHarm) {
    // An empty name prints with a trailing space, which the parser refuses because a name needs a
    // word.
    EXPECT_EQ((Command{Command::Capture{""}}.text()), "capture ");
    EXPECT_FALSE(Command::parse("capture "));
    // Load prints its name with the spaces kept, but parsing collapses them, so it reads back as
    // "a b".
    EXPECT_EQ((Command{Command::Load{" a  b "}}.text()), "load  a  b ");
    EXPECT_EQ(Command::parse("load  a  b "), (Command{Command::Load{"a b"}}));

    // A column with an explicit pair prints only "place column", so it reads back as a column with
    // no pair.
    const auto column = Command{Command::Place{Region{Region::Column{std::pair{0.25, 0.75}}}}};
    EXPECT_EQ(column.text(), "place column");
    EXPECT_EQ(Command::parse(column.text()), (Command{Command::Place{Region{Region::Column{}}}}));

    // Amounts the integer form cannot hold are written as numbers, which the parser refuses too.
    EXPECT_EQ(
        (Command{Command::MoveBorder{Axis::horizontal, std::numeric_limits<double>::infinity()}}.text()),
        "border horizontal inf");
    // -1e300 is beyond the integer range, so it prints in exponent form, which the parser refuses;
    // -0.9 truncates toward zero to 0.
    EXPECT_EQ((Command{Command::MoveBorder{Axis::vertical, -1e300}}.text()), "border vertical -1e+300");
    EXPECT_FALSE(Command::parse("border vertical -1e+300"));
    EXPECT_EQ((Command{Command::MoveBorder{Axis::vertical, -0.9}}.text()), "border vertical 0");
}

TEST(CommandEqualityTest, ComparesCaseAndArguments) {
    // 100 and 100.0 are the same double, so the commands are equal; the axis, the alternative, a
    // share given or not, and the kind of name each make commands differ.
    EXPECT_EQ((Command{Command::MoveBorder{Axis::horizontal, 100}}),
              (Command{Command::MoveBorder{Axis::horizontal, 100.0}}));
    EXPECT_NE((Command{Command::MoveBorder{Axis::horizontal, 100}}),
              (Command{Command::MoveBorder{Axis::vertical, 100}}));
    EXPECT_NE((Command{Command::FocusSpace{3}}), (Command{Command::SendToSpace{3}}));
    EXPECT_NE((Command{Command::StepSpace{true}}), (Command{Command::SendStep{true}}));
    EXPECT_NE((Command{Command::PopOut{}}), (Command{Command::PopIn{}}));
    EXPECT_NE(place({Direction::west, std::nullopt}), place({Direction::west, 0.5}));
    EXPECT_NE((Command{Command::Capture{"a"}}), (Command{Command::Load{"a"}}));
}

} // namespace
} // namespace quillmere
