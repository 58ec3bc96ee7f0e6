#include "platform/x11/KnownWindows.h"

#include <gtest/gtest.h>
#include <ostream>

namespace quillmere {

void PrintTo(const WindowChange& change, std::ostream* out) {
    *out << "{kind " << static_cast<int>(change.kind) << ", window " << change.window << ", pid "
         << change.pid << "}";
}

namespace {

using Kind = WindowChange::Kind;

// Windows 1 and 2 of process 100, window 3 of process 300, each at 0,0 400x300.
KnownWindows threeWindows() {
    KnownWindows known;
    for (const auto& [window, pid] : {std::pair<XWindow, std::int32_t>{1, 100}, {2, 100}, {3, 300}})
        known.add(window, {.pid = pid, .frame = Rect(0, 0, 400, 300)});
    return known;
}

TEST(KnownWindowsTests, AFrameReadAnewTellsAMoveAndAResizeAsItDiffers) {
    struct Case {
        const char* what;
        std::optional<Rect> before;
        Rect after;
        std::vector<Kind> told;
    };
    const Case cases[] = {
        {"the same frame", Rect(10, 20, 400, 300), Rect(10, 20, 400, 300), {}},
        {"moved", Rect(10, 20, 400, 300), Rect(11, 20, 400, 300), {Kind::moved}},
        {"resized", Rect(10, 20, 400, 300), Rect(10, 20, 400, 301), {Kind::resized}},
        {"both", Rect(10, 20, 400, 300), Rect(0, 0, 200, 100), {Kind::moved, Kind::resized}},
        {"no frame read before", std::nullopt, Rect(10, 20, 400, 300), {Kind::moved, Kind::resized}},
    };
    for (const Case& each : cases) {
        KnownWindows known;
        known.add(7, {.pid = 70, .frame = each.before});
        std::vector<WindowChange> expected;
        for (Kind kind : each.told)
            expected.push_back({kind, 7, 70});
        EXPECT_EQ(known.framed(7, each.after), expected) << each.what;
        EXPECT_EQ(known.find(7)->frame, each.after) << each.what;
        EXPECT_EQ(known.framed(7, each.after), std::vector<WindowChange>{}) << each.what << ", read again";
    }
}

TEST(KnownWindowsTests, ANewClientListNamesTheWindowsGoneAndTheNewOnesEachOnce) {
    const KnownWindows known = threeWindows();
    const std::vector<XWindow> listed{3, 5, 4, 5, 1};
    EXPECT_EQ(known.unlisted(listed), std::vector<XWindow>{2});
    EXPECT_EQ(known.newlyListed(listed), (std::vector<XWindow>{5, 4})) << "in the list's order";
    EXPECT_EQ(known.unlisted(std::vector<XWindow>{}), (std::vector<XWindow>{1, 2, 3}));
    EXPECT_EQ(known.ownedBy(100), (std::vector<XWindow>{1, 2}));
}

TEST(KnownWindowsTests, ChangesNameTheWindowsProcessAndNoneIsToldOfAWindowNotKnown) {
    KnownWindows known = threeWindows();
    EXPECT_EQ(known.minimized(3, true), (WindowChange{Kind::minimized, 3, 300}));
    EXPECT_EQ(known.titleChanged(2), (WindowChange{Kind::titleChanged, 2, 100}));
    EXPECT_EQ(known.remove(3), (WindowChange{Kind::destroyed, 3, 300}));
    EXPECT_FALSE(known.contains(3));

    for (XWindow unknown : {XWindow{3}, XWindow{9}}) {
        EXPECT_EQ(known.minimized(unknown, true), std::nullopt);
        EXPECT_EQ(known.framed(unknown, Rect(1, 1, 1, 1)), std::vector<WindowChange>{});
        EXPECT_EQ(known.sizeLimitsChanged(unknown, SizeHints{}), std::nullopt);
        EXPECT_EQ(known.titleChanged(unknown), std::nullopt);
        EXPECT_EQ(known.remove(unknown), std::nullopt);
        EXPECT_FALSE(known.contains(unknown));
    }
}

TEST(KnownWindowsTests, MinimizingAndActivatingAreToldOncePerChange) {
    KnownWindows known = threeWindows();
    EXPECT_EQ(known.minimized(1, false), std::nullopt) << "not minimized to begin with";
    EXPECT_EQ(known.minimized(1, true), (WindowChange{Kind::minimized, 1, 100}));
    EXPECT_EQ(known.minimized(1, true), std::nullopt);
    EXPECT_EQ(known.minimized(1, false), (WindowChange{Kind::restored, 1, 100}));

    EXPECT_EQ(known.activated(2), (WindowChange{Kind::activated, 2, 100}));
    EXPECT_EQ(known.activated(2), std::nullopt);
    // A window that is not managed may be active: it is not told, but the one before is told again after it.
    EXPECT_EQ(known.activated(9), std::nullopt);
    EXPECT_EQ(known.activated(2), (WindowChange{Kind::activated, 2, 100}));
    EXPECT_EQ(known.activated(std::nullopt), std::nullopt);
}

TEST(KnownWindowsTests, NewSizeLimitsAreToldAndKeptAndAFailedReadKeepsTheOldOnes) {
    KnownWindows known = threeWindows();
    const SizeHints hints{Size{200, 100}, Size{800, 600}};
    EXPECT_EQ(known.sizeLimitsChanged(1, hints), (WindowChange{Kind::sizeLimitsChanged, 1, 100}));
    EXPECT_EQ(known.find(1)->hints, hints);
    EXPECT_EQ(known.sizeLimitsChanged(1, std::nullopt), (WindowChange{Kind::sizeLimitsChanged, 1, 100}));
    EXPECT_EQ(known.find(1)->hints, hints);

    const Framing framing{{1, 1, 20, 1}, {}};
    known.reframed(1, framing);
    EXPECT_EQ(known.find(1)->framing, framing);
}

} // namespace
} // namespace quillmere
