/*
 * Tests that BridgeMessages turns the bridge's JSON text into typed snapshots and events, and
 * typed requests back into JSON. Inputs are built with the samples helpers and dumped to text,
 * because readSnapshot and readEvents take text. Each read returns a result that is false on
 * failure and then carries error(), or else holds the snapshot or a vector of variant events that
 * the tests open with std::get. The output of each Request factory's json() is parsed and compared
 * as a JSON value. requests() joins several requests into one array.
 */
#include "platform/bridge/BridgeMessages.h"
#include "platform/bridge/BridgeSamples.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;

// Worked rounding: the sample frame 10.4, 20.5, 800.6 by 600 is read as 10, 21, 801 by 600, so a
// half rounds up and the other values round to the nearest whole pixel.
TEST(BridgeMessages, ASnapshotReadsEveryFieldWithFramesInWholePixels) {
    json window = samples::window("{a}", 41, samples::rect(10.4, 20.5, 800.6, 600));
    window["minimized"] = true;
    // An empty desktops array is read as an empty list, which the check below takes to mean the
    // window is on every desktop.
    window["desktops"] = json::array();
    // Only the id, pid, frame, minimized and desktops fields are set here; the desktop file,
    // minimum size, desktops, output and pointer checked below come from the samples defaults.
    const auto read = BridgeMessages::readSnapshot(samples::snapshot({window}).dump());
    // Streaming error() prints the parser's reason when the read fails.
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->windows.size(), 1u);
    const BridgeWindow& got = read->windows[0];
    EXPECT_EQ(got.id, "{a}");
    EXPECT_EQ(got.pid, 41);
    EXPECT_EQ(got.desktopFile, "org.gnome.TextEditor");
    EXPECT_EQ(got.frame, Rect(10, 21, 801, 600));
    EXPECT_EQ(got.minSize, (Size{200, 100}));
    // When the window object has no minSizeLearned key, the flag reads as false.
    EXPECT_FALSE(got.minSizeLearned) << "told learned where the bridge said nothing";
    EXPECT_TRUE(got.normal && got.minimized && got.closeable);
    EXPECT_FALSE(got.fullScreen || got.special || got.transient);
    EXPECT_TRUE(got.desktops.empty()) << "on every desktop";
    EXPECT_EQ(read->activeWindow, "{a}");
    EXPECT_EQ(read->desktops, (std::vector<BridgeDesktop>{{"d1", "Desktop 1"}, {"d2", "Desktop 2"}}));
    EXPECT_EQ(read->currentDesktop, "d1");
    ASSERT_EQ(read->outputs.size(), 1u);
    EXPECT_EQ(read->outputs[0].serial, "7N1X2");
    EXPECT_EQ(read->outputs[0].workArea, Rect(0, 0, 1600, 956));
    EXPECT_EQ(read->pointer, (Point{800, 500}));
}

// What an output shows of the desktops; a word of a later bridge, or none, is the default.
TEST(BridgeMessages, AnOutputsDesktopsAreSharedUnlessToldOtherwise) {
    // Each pair is what the output's desktops key holds and what it must read as. Null stands for
    // leaving the key out, and an unknown word such as "some" falls back to shared without failing
    // the read.
    const std::pair<json, OutputDesktops> cases[] = {{nullptr, OutputDesktops::shared},
                                                     {"shared", OutputDesktops::shared},
                                                     {"own", OutputDesktops::own},
                                                     {"none", OutputDesktops::none},
                                                     {"some", OutputDesktops::shared}};
    for (const auto& [told, desktops] : cases) {
        json snapshot = samples::snapshot({});
        // Only non-null cases write the key, so the first case exercises the key being absent.
        if (!told.is_null())
            snapshot["outputs"][0]["desktops"] = told;
        const auto read = BridgeMessages::readSnapshot(snapshot.dump());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->outputs.at(0).desktops, desktops) << told;
    }
}

TEST(BridgeMessages, WhatCannotBeASnapshotSaysWhereItIsWrong) {
    json snapshot = samples::snapshot({samples::window("{a}", 41, samples::rect(0, 0, 10, 10))});
    // One field of the wrong type fails the whole snapshot. The error gives the path with array
    // indices written as numbers, as in windows.0.frame.width.
    snapshot["windows"][0]["frame"]["width"] = "wide";
    const auto read = BridgeMessages::readSnapshot(snapshot.dump());
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("windows.0.frame.width"), std::string::npos) << read.error();
    // Text that is not JSON at all also fails to read.
    EXPECT_FALSE(BridgeMessages::readSnapshot("not json"));
}

TEST(BridgeMessages, EventsReadInOrderAndThoseOfALaterBridgeAreSkipped) {
    // Seven events go in and six come out. The unknown type somethingNew is dropped without
    // failing the read, and the remaining events keep their order, so indices 0 to 5 pass over it.
    const json events = {
        {{"type", "windowAdded"}, {"window", samples::window("{a}", 1, samples::rect(0, 0, 10, 10))}},
        {{"type", "somethingNew"}, {"id", "{a}"}},
        {{"type", "windowRemoved"}, {"id", "{a}"}},
        {{"type", "activeWindow"}, {"id", nullptr}},
        {{"type", "stacking"}, {"order", {"{b}", "{c}"}}},
        {{"type", "moveResize"},
         {"id", "{b}"},
         {"phase", "finish"},
         {"frame", samples::rect(1, 2, 3, 4)},
         {"pointer", {{"x", 5}, {"y", 6}}}},
        {{"type", "shortcut"}, {"name", "quillmere-Meta+H"}},
    };
    const auto read = BridgeMessages::readEvents(events.dump());
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 6u);
    EXPECT_EQ(std::get<BridgeEvent::WindowAdded>((*read)[0]).window.id, "{a}");
    EXPECT_EQ(std::get<BridgeEvent::WindowRemoved>((*read)[1]).id, "{a}");
    // A null id reads as an empty optional, which means no window is active.
    EXPECT_EQ(std::get<BridgeEvent::ActiveWindow>((*read)[2]).id, std::nullopt);
    EXPECT_EQ(std::get<BridgeEvent::Stacking>((*read)[3]).order, (std::vector<std::string>{"{b}", "{c}"}));
    const auto& moved = std::get<BridgeEvent::MoveResize>((*read)[4]);
    EXPECT_EQ(moved.phase, BridgeEvent::MoveResize::Phase::finish);
    EXPECT_EQ(moved.pointer, (Point{5, 6}));
    EXPECT_EQ(std::get<BridgeEvent::Shortcut>((*read)[5]).name, "quillmere-Meta+H");
}

// Pairs a test name with a Request built by one factory and the JSON object that request must
// serialise to.
struct RequestCase {
    std::string name;
    BridgeMessages::Request request;
    json expected;
};

class BridgeRequestText : public testing::TestWithParam<RequestCase> {};

TEST_P(BridgeRequestText, IsTheObjectTheProtocolNames) {
    // Comparing parsed values rather than strings lets key order and spacing differ from the
    // expected object.
    EXPECT_EQ(json::parse(GetParam().request.json()), GetParam().expected);
}

using R = BridgeMessages::Request;
// The final lambda names each instantiation after the case's name field, so every name must be
// unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Requests, BridgeRequestText,
    testing::Values(
        RequestCase{"SetFrame",
                    R::setFrame("{a}", Rect(1, 2, 300, 400)),
                    {{"type", "setFrame"}, {"window", "{a}"}, {"frame", samples::rect(1, 2, 300, 400)}}},
        RequestCase{"ForgetMinSize", R::forgetMinSize("{a}"), {{"type", "forgetMinSize"}, {"window", "{a}"}}},
        RequestCase{"Activate", R::activate("{a}"), {{"type", "activate"}, {"window", "{a}"}}},
        RequestCase{"BringForward", R::bringForward("{a}"), {{"type", "bringForward"}, {"window", "{a}"}}},
        RequestCase{"RaiseUnderFocused",
                    R::raiseUnderFocused("{a}"),
                    {{"type", "raiseUnderFocused"}, {"window", "{a}"}}},
        RequestCase{"Minimize",
                    R::setMinimized("{a}", true),
                    {{"type", "setMinimized"}, {"window", "{a}"}, {"minimized", true}}},
        RequestCase{"FullScreen",
                    R::setFullScreen("{a}", false),
                    {{"type", "setFullScreen"}, {"window", "{a}"}, {"fullScreen", false}}},
        RequestCase{"Close", R::close("{a}"), {{"type", "close"}, {"window", "{a}"}}},
        RequestCase{"KeepAbove",
                    R::setKeepAbove("{a}", true),
                    {{"type", "setKeepAbove"}, {"window", "{a}"}, {"keepAbove", true}}},
        RequestCase{"EveryDesktop",
                    R::setDesktops("{a}", {}),
                    {{"type", "setDesktops"}, {"window", "{a}"}, {"desktops", json::array()}}},
        RequestCase{"ShowDesktop", R::showDesktop("d2"), {{"type", "showDesktop"}, {"desktop", "d2"}}},
        RequestCase{"AddDesktop", R::addDesktop(), {{"type", "addDesktop"}}},
        RequestCase{"RemoveDesktop", R::removeDesktop("d2"), {{"type", "removeDesktop"}, {"desktop", "d2"}}},
        RequestCase{"Shortcut",
                    R::registerShortcut(7, {"quillmere-Meta+H", "Quillmere: Meta+H", "Meta+H"}),
                    {{"type", "registerShortcut"},
                     {"request", 7},
                     {"shortcut",
                      {{"name", "quillmere-Meta+H"}, {"title", "Quillmere: Meta+H"}, {"keys", "Meta+H"}}}}},
        RequestCase{"Ping", R::ping(8), {{"type", "ping"}, {"request", 8}}},
        RequestCase{"CaptureWindow",
                    R::captureWindow(9, "{a}", 266, 200),
                    {{"type", "captureWindow"},
                     {"request", 9},
                     {"window", "{a}"},
                     {"size", {{"width", 266}, {"height", 200}}}}}),
    [](const auto& info) { return info.param.name; });

TEST(BridgeMessages, RequestsJoinIntoOneArrayInOrder) {
    // The joined array keeps the requests in the order they were given.
    EXPECT_EQ(json::parse(BridgeMessages::requests({R::addDesktop(), R::ping(1)})),
              json::parse(R"([{"type":"addDesktop"},{"type":"ping","request":1}])"));
    // An empty list is compared as text and must give exactly "[]".
    EXPECT_EQ(BridgeMessages::requests({}), "[]");
}

} // namespace
} // namespace quillmere
