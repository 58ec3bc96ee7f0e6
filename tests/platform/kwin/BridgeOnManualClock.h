#pragma once

#include "platform/ManualMainQueue.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/kwin/FakeKWin.h"
#include "platform/kwin/KWinDesktop.h"
#include "support/Files.h"
#include "support/ManagerOnDesktop.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace quillmere {

// The requests Quillmere handed the bridge since its last poll, oldest first, the clock's due work done
// meanwhile; those that want an answer are answered as done.
inline nlohmann::json takeRequests(FakeBridge& bridge, ManualMainQueue& queue) {
    using namespace std::chrono_literals;
    QDBusPendingCall poll = bridge.poll();
    EXPECT_TRUE(runEventsUntil([&] {
        queue.advance(0ms);
        return poll.isFinished();
    }));
    const nlohmann::json requests = parsed(FakeBridge::answer(poll));
    nlohmann::json done = nlohmann::json::array();
    for (const nlohmann::json& request : requests)
        if (request.contains("request"))
            done.push_back({{"request", request["request"]}, {"ok", true}});
    if (!done.empty())
        bridge.results(done);
    return requests;
}

// The frames of the windows as the bridge tells them, by id.
inline std::map<std::string, Rect> framesOf(const std::map<std::string, nlohmann::json>& windows) {
    std::map<std::string, Rect> now;
    for (const auto& [id, window] : windows)
        now[id] = samples::rectOf(window["frame"]);
    return now;
}

// The KWin desktop over a bridge that the test plays on a private bus, on a clock that moves only when the
// test advances it; the test builds the window manager over it once its bridge said Hello.
class BridgeOnManualClock : public testing::Test {
  protected:
    void SetUp() override {
        using namespace std::chrono_literals;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        files::write(folder / "quillmere-bridge.js", "// the bridge\n");
        desktop =
            KWinDesktop::open(queue, bus.connect(), ::getpid(), drawings, folder / "quillmere-bridge.js",
                              {.service = {.hold = 0ms, .lostAfter = 24h}, .firstHello = 0ms});
        ASSERT_TRUE(desktop);
    }

    // The test process stands for the compositor, which alone the bridge's service answers.
    const TestCompositor display;
    PrivateBus bus;
    FakeKWin fakeKWin{bus};
    ManualMainQueue queue;
    TemporaryDirectory folder;
    DrawsNothing drawings;
    HasNoWindows ownWindows;
    std::unique_ptr<BridgedDesktop> desktop;
    std::optional<ManagerOnDesktop> managed;
};

} // namespace quillmere
