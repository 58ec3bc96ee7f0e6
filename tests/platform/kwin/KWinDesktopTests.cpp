/*
 * Drives a KWinDesktop through a private D-Bus session in which FakeKWin plays the compositor and
 * a FakeBridge plays the KWin script. Each test opens the desktop, has the bridge say hello with a
 * snapshot, then acts through bridge events and through calls on the Desktop bundle. The requests
 * the desktop writes are collected by polling the bridge and compared as JSON arrays, so the order
 * of the calls decides the expected order of requests. Reads are expected to answer from what the
 * bridge last reported, with no round trip. The application's own windows and panels are found by
 * process id and caption each time KWin reports a window anew.
 */
#include "platform/CapturingLogSink.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/kwin/FakeKWin.h"
#include "platform/kwin/KWinDesktop.h"
#include "platform/qt/QtApplicationWindows.h"
#include "platform/qt/QtMainQueue.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Answers every outline and picture query with nothing, so the desktop opened in SetUp holds
// drawings that give it no shape or content to paint.
struct NoDrawings final : PanelDrawings {
    std::optional<PanelOutline> outline(const PanelView&) const override { return std::nullopt; }
    std::optional<Image> picture(const PanelView&, int, int) const override { return std::nullopt; }
};

// Two windows of this process's parent on a 1600×1000 output with a panel 44 pixels high at the bottom, two
// desktops, the second window active: the desktop on a private bus, its bridge played by the test.
class KWinDesktopTest : public testing::Test {
  protected:
    void SetUp() override {
        // Without a running daemon the address is empty and nothing below could connect, so the
        // fixture stops before opening anything.
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // The desktop is opened with this path, so the script file has to exist in the temporary
        // folder before open is called.
        files::write(folder / "quillmere-bridge.js", "// the bridge\n");
        // The desktop is given this process's own id, which is why later tests caption windows
        // with getpid() to make them the application's own and use owner for windows of another
        // process.
        desktop = KWinDesktop::open(
            queue, bus.connect(), ::getpid(), drawings, folder / "quillmere-bridge.js",
            {.service = {.hold = 300ms, .lostAfter = 10s, .resultTimeout = 1s}, .firstHello = 0ms});
        ASSERT_TRUE(desktop);
        // Window {b} differs from the sample {a} in its frame and caption only, and number() finds
        // it by that caption.
        json second = samples::window("{b}", owner, samples::rect(800, 0, 800, 600));
        second["caption"] = "Second";
        // The snapshot lists {a} before {b}. The first test still expects {b} to be focused and to
        // come first front to back.
        script.hello(
            samples::snapshot({samples::window("{a}", owner, samples::rect(0, 0, 800, 600)), second}));
        // The bundle is taken only after the hello, so every test starts with the snapshot already
        // read; it is an optional only because it cannot be built before that point.
        bundle.emplace(desktop->bundle(ownWindows));
    }

    // Dereferences the optional bundle, so it may be called only once SetUp has emplaced it.
    Desktop& d() { return *bundle; }
    // Looks the window up by name in the desktop's own list: "Notes " followed by the id, or the
    // caption "Second" for {b}. It returns 0 when nothing matches, as after the window was
    // removed.
    WindowId number(const std::string& id) {
        for (const WindowDescription& window : d().windowList.allWindows())
            if (window.name == "Notes " + id || (id == "{b}" && window.name == "Second"))
                return window.number;
        return 0;
    }
    // Wraps the looked-up number as an accessibility element, so an element taken before a removal
    // keeps the number the window had.
    AXElement element(const std::string& id) { return BridgeWindows::windowElement(number(id)); }
    // Sends a single event as a one-element array; the optional result is what FakeBridge::events
    // returns, which outputs() below asserts is set.
    std::optional<std::string> event(const json& happened) { return script.events(json::array({happened})); }
    // The requests the writes so far sent, as the bridge's next poll gets them.
    json requests() { return parsed(FakeBridge::answer(script.poll())); }
    // Returns the first top-level widget with that title only if it is visible; a hidden one
    // yields nullptr at once without looking further, the same as no widget at all.
    static QWidget* shown(const std::string& title) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle().toStdString() == title)
                return widget->isVisible() ? widget : nullptr;
        return nullptr;
    }

    // The parent's pid marks windows of another process; only windows with getpid() count as the
    // application's own.
    const std::int32_t owner = ::getppid();
    const TestCompositor display;
    // Members are built top to bottom and torn down in reverse: kwin is built from bus and script
    // from kwin, so reordering these declarations would hand uninitialised members to the
    // constructors that use them.
    PrivateBus bus;
    FakeKWin kwin{bus};
    QtMainQueue queue;
    TemporaryDirectory folder;
    NoDrawings drawings;
    QtApplicationWindows ownWindows;
    // Filled in by SetUp; open returns an empty pointer on failure, which SetUp asserts against.
    std::unique_ptr<BridgedDesktop> desktop;
    // Created with the fixture, before SetUp opens the desktop, on KWin's connection and with its
    // token.
    FakeBridge script{kwin.connection(), kwin.token()};
    // Declared last so it is destroyed first, before the desktop it was taken from.
    std::optional<Desktop> bundle;
};

// Every read below is answered from the hello's snapshot alone, with no request sent to the
// bridge.
TEST_F(KWinDesktopTest, TheInterfacesAnswerWhatTheBridgeReported) {
    const auto second = d().accessibility.windowFacts(element("{b}"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame, Rect(800, 0, 800, 600));
    EXPECT_EQ(second->title, "Second");
    EXPECT_EQ(second->pid, owner);
    EXPECT_EQ(d().accessibility.windowFacts(element("{a}"))->role, WindowRole::standard);
    // value_or gives a default FocusedWindow when nothing is focused, so that case fails the
    // comparison instead of dereferencing an empty optional.
    EXPECT_EQ(d().accessibility.focusedWindow().value_or(FocusedWindow{}).element, element("{b}"));

    const auto windows = d().windowList.onScreenWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].name, "Second") << "front to back";

    const auto screens = d().displays.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1600, 1000));
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1600, 956)) << "the panel below";
    // The hardware of the main display equals that of the first output in a snapshot with no
    // windows, so it depends only on the outputs the bridge reports.
    EXPECT_EQ(
        d().displays.hardware(d().displays.mainDisplay()),
        BridgeDisplays::hardwareOf(BridgeMessages::readSnapshot(samples::snapshot({}).dump())->outputs[0]));

    // The two desktops of the sample become spaces 1 and 2 in one list named "Main", with the
    // first current.
    const auto spaces = d().windowServer.managedDisplaySpaces(BridgeSpaces::connectionId);
    ASSERT_TRUE(spaces);
    EXPECT_EQ(*spaces, (SpaceLists{{{.identifier = "Main", .spaces = {{1}, {2}}, .current = 1}}}));

    const auto front = d().applications.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, owner);
    EXPECT_EQ(front->activationPolicy, ActivationPolicy::regular);
    // The reported version joins the protocol constant and the script API number into one string.
    EXPECT_EQ(d().windowManager->read().bridge->version,
              "protocol " + protocol.toStdString() + ", KWin script API 6");
}

// Each case is checked against the plain sample window with some of its keys replaced. Unless a
// case overrides them, the expected facts are the standard role, a settable size, a smallest size
// of 200×100, and neither minimized nor full screen.
struct BridgeFactsCase {
    const char* name;
    // What the bridge tells of the window beyond the sample's.
    json told;
    WindowRole role;
    bool sizeSettable;
    std::optional<Size> minimum;
    bool minimized;
    bool fullScreen;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const BridgeFactsCase& factsCase, std::ostream* out) {
    *out << factsCase.name;
}

class BridgeFactsTest : public KWinDesktopTest, public testing::WithParamInterface<BridgeFactsCase> {};

TEST_P(BridgeFactsTest, AWindowsFactsAreWhatTheBridgeToldOfIt) {
    const BridgeFactsCase& c = GetParam();
    json told = samples::window("{a}", owner, samples::rect(0, 0, 800, 600));
    // update replaces the sample's keys with the case's own, so "minSize" {0, 0} overwrites the
    // sample's smallest size rather than being merged with it.
    told.update(c.told);
    // A windowChanged event carries the whole window, and the facts read right after it must
    // already reflect it.
    event({{"type", "windowChanged"}, {"window", told}});
    const auto facts = d().accessibility.windowFacts(element("{a}"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->role, c.role);
    EXPECT_EQ(facts->sizeSettable, c.sizeSettable);
    // The largest size is always expected empty, whatever the case.
    EXPECT_EQ(facts->limits, (SizeLimits{c.minimum, std::nullopt})) << "the compositors tell no largest size";
    EXPECT_EQ(facts->minimized, c.minimized);
    EXPECT_EQ(facts->fullScreen, c.fullScreen);
}

// Three different reports give the dialog role: a dialog, a transient window and a window not
// normal. A smallest size of 0 by 0 means none, but 300 by 0 is kept as Size{300, 0}, so only both
// sides zero count as no smallest size. The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeFactsTest,
    testing::Values(
        BridgeFactsCase{"normal", json::object(), WindowRole::standard, true, Size{200, 100}, false, false},
        BridgeFactsCase{"dialog", {{"dialog", true}}, WindowRole::dialog, true, Size{200, 100}, false, false},
        BridgeFactsCase{
            "owned", {{"transient", true}}, WindowRole::dialog, true, Size{200, 100}, false, false},
        BridgeFactsCase{
            "notNormal", {{"normal", false}}, WindowRole::dialog, true, Size{200, 100}, false, false},
        BridgeFactsCase{
            "fixedSize", {{"resizeable", false}}, WindowRole::standard, false, Size{200, 100}, false, false},
        BridgeFactsCase{"noSmallestSize",
                        {{"minSize", {{"width", 0}, {"height", 0}}}},
                        WindowRole::standard,
                        true,
                        std::nullopt,
                        false,
                        false},
        BridgeFactsCase{"narrowestOnly",
                        {{"minSize", {{"width", 300}, {"height", 0}}}},
                        WindowRole::standard,
                        true,
                        Size{300, 0},
                        false,
                        false},
        BridgeFactsCase{
            "minimized", {{"minimized", true}}, WindowRole::standard, true, Size{200, 100}, true, false},
        BridgeFactsCase{
            "fullScreen", {{"fullScreen", true}}, WindowRole::standard, true, Size{200, 100}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each write sends one request and changes what the desktop reads at once, before any event
// confirms it.
TEST_F(KWinDesktopTest, WritesGoOutAsRequestsAndAreReadBackAtOnce) {
    ASSERT_EQ(d().accessibility.setFrame(element("{a}"), Rect(10, 20, 400, 300)), AXError::success);
    // The frame read back is the one just written, although the bridge has reported no change yet.
    EXPECT_EQ(d().accessibility.windowFacts(element("{a}"))->frame, Rect(10, 20, 400, 300));
    ASSERT_EQ(d().accessibility.setAttribute(element("{a}"), AXAttribute::minimized, true), AXError::success);
    ASSERT_EQ(d().accessibility.perform(element("{b}"), AXAction::raise), AXError::success);
    // The close button is itself an element, and pressing it sends a close request for the window
    // it belongs to.
    const auto closeButton = d().accessibility.attribute(element("{b}"), AXAttribute::closeButton);
    ASSERT_TRUE(closeButton);
    ASSERT_EQ(d().accessibility.perform(std::get<AXElement>(*closeButton), AXAction::press),
              AXError::success);
    // Space 2 maps to the desktop with id "d2", both when moving a window and when switching.
    ASSERT_TRUE(d().windowServer.moveWindowsToManagedSpace({number("{a}")}, 2));
    ASSERT_TRUE(d().directSpaceSwitching->showSpace(2));
    // Showing a space that does not exist returns false and sends nothing, which is why the list
    // below has a single showDesktop.
    EXPECT_FALSE(d().directSpaceSwitching->showSpace(9));

    // The requests come out in the order the calls were made, one per call.
    EXPECT_EQ(requests(), json::parse(R"([
        {"type":"setFrame","window":"{a}","frame":{"x":10,"y":20,"width":400,"height":300}},
        {"type":"setMinimized","window":"{a}","minimized":true},
        {"type":"activate","window":"{b}"},
        {"type":"close","window":"{b}"},
        {"type":"setDesktops","window":"{a}","desktops":["d2"]},
        {"type":"showDesktop","desktop":"d2"}])"));
}

TEST_F(KWinDesktopTest, AWindowGoneBetweenAReadAndAWriteCostsNothing) {
    const AXElement gone = element("{a}");
    // After the removal, number("{a}") would give 0, but the element taken before still carries
    // the old number.
    event({{"type", "windowRemoved"}, {"id", "{a}"}});
    // A write to the removed window is refused with invalidUIElement and no request is sent.
    EXPECT_EQ(d().accessibility.setFrame(gone, Rect(0, 0, 10, 10)), AXError::invalidUIElement);
    EXPECT_EQ(d().accessibility.windowFacts(gone).error(), AXError::invalidUIElement);
    // The result is ignored here; what matters is that no setDesktops request goes out for the
    // removed window.
    d().windowServer.moveWindowsToManagedSpace({static_cast<WindowId>(gone.id())}, 2);
    EXPECT_EQ(requests(), json::array()) << "nothing was sent for it";
}

TEST_F(KWinDesktopTest, WhileTheBridgeDoesNotAnswerWritesSaySoAndNothingWaits) {
    // KWin leaves the bus, and the desktop notices asynchronously, so the test runs the event loop
    // until the bridge is no longer answering.
    kwin.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !d().windowManager->read().bridge->answering; }));
    // Writes return cannotComplete at once instead of waiting for the result timeout.
    EXPECT_EQ(d().accessibility.setFrame(element("{a}"), Rect(0, 0, 10, 10)), AXError::cannotComplete);
    EXPECT_EQ(d().accessibility.perform(element("{a}"), AXAction::raise), AXError::cannotComplete);
    EXPECT_FALSE(d().directSpaceSwitching->showSpace(2));
    EXPECT_FALSE(d().applications.activate(owner));
    // Reads still answer from the last snapshot while the bridge is away.
    EXPECT_TRUE(d().accessibility.windowFacts(element("{a}"))) << "reads answer what KWin last told";

    // The hot key is registered while nothing can receive it; it is held and sent on the next
    // hello.
    ASSERT_TRUE(d().hotKeys.registerHotKey(4, 0x0800, {.signature = 1, .id = 1}));
    kwin.comeBack();
    // A new FakeBridge plays the restarted script; the reply to its hello carries the shortcuts
    // held meanwhile.
    FakeBridge restarted(kwin.connection(), kwin.token());
    EXPECT_EQ(restarted.hello(samples::snapshot({}))["shortcuts"][0]["keys"], "Alt+H")
        << "a hot key registered meanwhile is registered when the bridge answers again";
}

// The guide the application shows, which KWin reports a moment later, and shows again while it is shown.
TEST_F(KWinDesktopTest, AnOwnWindowIsBroughtForwardOnceKWinShowsItOrAtOnceWhenShownAlready) {
    // Reports a window with the given id, pid and caption, all in the same frame.
    const auto shown = [&](const std::string& id, int pid, const std::string& caption) {
        json window = samples::window(id, pid, samples::rect(520, 250, 560, 500));
        window["caption"] = caption;
        event({{"type", "windowAdded"}, {"window", window}});
    };
    const std::string guide = "Welcome to Quillmere";
    // The ask comes before any window has that caption, so it is held until one is shown.
    desktop->bringOwnWindowForward(guide);
    // Same caption, but owner's pid, so it is not the application's own and gets nothing.
    shown("{other}", owner, guide);
    shown("{panel}", ::getpid(), "Quillmere panel 1");
    // The first own window with the awaited caption is brought forward, which uses up the ask.
    shown("{guide}", ::getpid(), guide);
    EXPECT_EQ(requests(), json::parse(R"([{"type":"bringForward","window":"{guide}"}])"))
        << "the application's own window of that title alone";

    // Showing another window with the same caption sends nothing by itself, since the first ask
    // was already used.
    shown("{later}", ::getpid(), guide);
    // No window has the caption "Settings", so this ask sends nothing now.
    desktop->bringOwnWindowForward("Settings");
    // A new ask for a caption already shown goes at once to the latest window shown with it,
    // {later}, and not to {guide}.
    desktop->bringOwnWindowForward(guide);
    EXPECT_EQ(requests(), json::parse(R"([{"type":"bringForward","window":"{later}"}])"))
        << "the latest shown of that title, and nothing for one awaited no more";
}

// The guide shown while the bridge does not answer yet, as when KWin loads it slowly at the start of a
// session: the requests would reach no bridge, and nothing would bring the guide forward or keep it above
// once it answers.
TEST_F(KWinDesktopTest, AnOwnWindowAskedForBeforeTheBridgeAnswersComesForwardOnceItDoes) {
    // Builds, without sending it, an own window with the given caption, so the same window can go
    // into both an event and a snapshot.
    const auto window = [&](const std::string& id, const std::string& caption) {
        json shown = samples::window(id, ::getpid(), samples::rect(520, 250, 560, 500));
        shown["caption"] = caption;
        return shown;
    };
    const std::string guide = "Welcome to Quillmere";
    // The compositor reports the guide while the bridge still answers, so the desktop already
    // knows that window when it goes away.
    event({{"type", "windowAdded"}, {"window", window("{guide}", guide)}});
    kwin.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !d().windowManager->read().bridge->answering; }));
    // These three asks come while no bridge answers; none of them can be sent yet.
    desktop->bringOwnWindowForward(guide);
    desktop->keepOwnWindowAbove(guide, true);
    desktop->bringOwnWindowForward("Settings");

    kwin.comeBack();
    FakeBridge restarted(kwin.connection(), kwin.token());
    // The restarted bridge's snapshot holds the guide again; the held keep-above request is sent
    // before the bring-forward one.
    restarted.hello(samples::snapshot({window("{guide}", guide)}));
    EXPECT_EQ(parsed(FakeBridge::answer(restarted.poll())), json::parse(R"([
        {"type":"setKeepAbove","window":"{guide}","keepAbove":true},
        {"type":"bringForward","window":"{guide}"}])"))
        << "one the compositor showed already, once the bridge answers";
    // The ask for "Settings" survived the restart and is answered when that window first appears.
    restarted.events(json::array({{{"type", "windowAdded"}, {"window", window("{settings}", "Settings")}}}));
    EXPECT_EQ(parsed(FakeBridge::answer(restarted.poll())),
              json::parse(R"([{"type":"bringForward","window":"{settings}"}])"))
        << "one it shows after";
}

// The guide kept above from before KWin shows it, whenever it is shown again, until it is let go.
TEST_F(KWinDesktopTest, AnOwnWindowKeptAboveIsSoEachTimeKWinShowsItUntilLetGo) {
    // Reports a window captioned as the guide, with the given id and pid.
    const auto shown = [&](const std::string& id, int pid) {
        json window = samples::window(id, pid, samples::rect(520, 250, 560, 500));
        window["caption"] = "Welcome to Quillmere";
        event({{"type", "windowAdded"}, {"window", window}});
    };
    // Keeping above is asked before any such window exists and goes on applying to each later own
    // window with that caption.
    desktop->keepOwnWindowAbove("Welcome to Quillmere", true);
    shown("{other}", owner);
    shown("{guide}", ::getpid());
    // Only setKeepAbove is sent, with no bringForward, so keeping a window above does not take the
    // focus.
    EXPECT_EQ(requests(), json::parse(R"([{"type":"setKeepAbove","window":"{guide}","keepAbove":true}])"))
        << "the application's own window alone, without the focus";
    // Each new own window with that caption is kept above again, since this ask is not used up as
    // a bring-forward is.
    shown("{again}", ::getpid());
    EXPECT_EQ(requests(), json::parse(R"([{"type":"setKeepAbove","window":"{again}","keepAbove":true}])"));

    // Letting go sends keepAbove false only to the latest window that was kept above.
    desktop->keepOwnWindowAbove("Welcome to Quillmere", false);
    EXPECT_EQ(requests(), json::parse(R"([{"type":"setKeepAbove","window":"{again}","keepAbove":false}])"));
    // After letting go, a new window with the caption gets no request at all.
    shown("{later}", ::getpid());
    EXPECT_EQ(requests(), json::array()) << "one shown after it was let go stays among the others";
}

// The Spaces overview, a frameless panel that KWin would place in the middle of the screen as any new window.
TEST_F(KWinDesktopTest, AnOwnPanelIsPutWhereItPlacedItselfAndKeptAbove) {
    // Asking with a frame adds a setFrame to that frame and a keep-above before the bring-forward.
    // KWin reports the window at 400,384, and it is moved to 8,6 at the same size.
    desktop->bringOwnWindowForward("Quillmere Spaces", Rect(8, 6, 1584, 232));
    json window = samples::window("{overview}", ::getpid(), samples::rect(400, 384, 1584, 232));
    window["caption"] = "Quillmere Spaces";
    event({{"type", "windowAdded"}, {"window", window}});
    EXPECT_EQ(requests(), json::parse(R"([
        {"type":"setFrame","window":"{overview}","frame":{"x":8,"y":6,"width":1584,"height":232}},
        {"type":"setKeepAbove","window":"{overview}","keepAbove":true},
        {"type":"bringForward","window":"{overview}"}])"));
}

// A panel hidden and shown again is a new window to KWin, reported while the old one may still be listed: the
// panel goes where it was put on the window shown now, and is never sent after the one it had.
TEST_F(KWinDesktopTest, APanelShownAgainIsPutOnItsNewWindowWhileTheOldIsStillListed) {
    // Panels are titled "Quillmere panel N" in the order they are made, which is how panelWindow
    // and the later tests find them.
    const auto border = d().panels.makePanel(PanelStyle{.ignoresMouseEvents = true});
    const auto panelWindow = [&](const std::string& id) {
        json window = samples::window(id, ::getpid(), samples::rect(712, 317, 808, 608));
        window["caption"] = "Quillmere panel 1";
        return json{{"type", "windowAdded"}, {"window", window}};
    };
    // The panel is ordered in with this frame, and its window is reported below at another
    // position.
    border->setFrame(Rect(-4, -4, 808, 608));
    border->orderFrontRegardless();
    event(panelWindow("{first}"));
    // Drops the requests for the first window so that only those sent after the second appears are
    // checked.
    requests();

    // Ordering out and in again makes KWin report a new window, {second}, while {first} has not
    // been removed.
    border->orderOut();
    border->setFrame(Rect(796, -4, 808, 608));
    border->orderFrontRegardless();
    event(panelWindow("{second}"));
    const json sent = requests();
    ASSERT_FALSE(sent.empty());
    // Every request after the second window appears names {second}; none goes to {first}.
    for (const json& request : sent)
        EXPECT_EQ(request["window"], "{second}") << "sent after the window the panel had: " << request;
    // The first request puts the new window at the frame set while it was hidden, x 796.
    EXPECT_EQ(sent[0], json::parse(R"({"type":"setFrame","window":"{second}",
                                       "frame":{"x":796,"y":-4,"width":808,"height":608}})"));
}

// Paint events of one widget, counted.
class PaintCount final : public QObject {
  public:
    // Installs itself as an event filter on the widget, so counting starts only from this point.
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;
    int shows = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a matching event and 0 otherwise.
        paints += event->type() == QEvent::Paint;
        shows += event->type() == QEvent::Show;
        // Returning false passes every event on, so the widget still paints and shows as it would
        // without the counter.
        return false;
    }
};

// KWin 5.27 may give a panel the size asked and leave it where it stood, or place it and keep the size of the
// buffer its client drew last: a panel not standing where it was put a moment later is drawn and put there
// again, a few times. Where that does not help, it is shown anew once, as a new window, which is put there;
// no more once the compositor shows it there.
TEST_F(KWinDesktopTest, APanelLeftElsewhereIsPutThereAgainAFewTimesThenShownAnew) {
    const auto border = d().panels.makePanel(PanelStyle{.ignoresMouseEvents = true});
    // Builds an own window captioned as the first panel with the given frame.
    const auto panelAt = [&](const std::string& id, const json& frame) {
        json window = samples::window(id, ::getpid(), frame);
        window["caption"] = "Quillmere panel 1";
        return window;
    };
    // The setFrame request expected for a panel at x, with the panel's y and size fixed at -4, 808
    // and 608.
    const auto put = [](const std::string& id, int x) {
        return json{{"type", "setFrame"},
                    {"window", id},
                    {"frame", {{"x", x}, {"y", -4}, {"width", 808}, {"height", 608}}}};
    };
    border->setFrame(Rect(-4, -4, 808, 608));
    border->orderFrontRegardless();
    // KWin reports the panel's window at 712,317 and 308×445, so the first request puts it where
    // the panel was set.
    event({{"type", "windowAdded"}, {"window", panelAt("{border}", samples::rect(712, 317, 308, 445))}});
    ASSERT_EQ(requests()[0], put("{border}", -4));
    QWidget* const widget = shown("Quillmere panel 1");
    ASSERT_TRUE(widget);
    // Delivers the events already posted so that paints queued before the counter is installed are
    // not counted.
    QCoreApplication::sendPostedEvents();
    PaintCount drawn(*widget);
    // The size now matches but the position is still 712,317 and not -4,-4, so the panel stands
    // elsewhere.
    event({{"type", "windowChanged"}, {"window", panelAt("{border}", samples::rect(712, 317, 808, 608))}});

    std::vector<json> again;
    // The retries come on timers, so requests from several polls are gathered until at least three
    // have come.
    ASSERT_TRUE(runEventsUntil([&] {
        for (const json& request : requests())
            again.push_back(request);
        return again.size() >= 3;
    })) << "a panel left elsewhere is not put where it was put again";
    // Exactly three setFrame requests, all to the same window and frame, before the panel is shown
    // anew.
    EXPECT_EQ(again, std::vector<json>(3, put("{border}", -4)));
    EXPECT_GE(drawn.paints, 3) << "the panel is not drawn anew each time it is put again";
    // Shown anew means the widget receives a Show event and is visible again.
    ASSERT_TRUE(runEventsUntil([&] { return drawn.shows > 0 && shown("Quillmere panel 1"); }))
        << "a panel put there again to no avail is not shown anew";
    // Once the panel is shown anew, nothing more is sent to its old window.
    EXPECT_EQ(requests(), json::array()) << "the window the panel no longer shows in is put again";

    event({{"type", "windowRemoved"}, {"id", "{border}"}});
    event({{"type", "windowAdded"}, {"window", panelAt("{anew}", samples::rect(100, 100, 808, 608))}});
    // The new window KWin reports for the panel is put where the panel was set, at x -4.
    EXPECT_EQ(requests()[0], put("{anew}", -4)) << "the panel shown anew is not put where it was put";
    event({{"type", "windowChanged"}, {"window", panelAt("{anew}", samples::rect(-4, -4, 808, 608))}});
    // One second with the new window at the right place brings no further setFrame.
    QTest::qWait(1000);
    EXPECT_EQ(requests(), json::array()) << "a panel standing where it was put is put there again";

    // Moving the panel sends setFrame straight to the window it now shows in.
    border->setFrame(Rect(796, -4, 808, 608));
    EXPECT_EQ(requests(), json::array({put("{anew}", 796)}));
    event({{"type", "windowChanged"}, {"window", panelAt("{anew}", samples::rect(796, -4, 808, 608))}});
    QTest::qWait(1000);
    EXPECT_EQ(requests(), json::array()) << "a panel standing where it was put is put there again";
    // Exactly one Show: the second placement worked, so the panel was not shown anew again.
    EXPECT_EQ(drawn.shows, 1) << "a panel standing where it was put is shown anew";
}

// How the bridge goes away while Quillmere runs.
struct BridgeAway {
    // Names the instance when gtest prints it.
    const char* name;
    // Takes the bridge away while the desktop runs.
    std::function<void(FakeKWin&)> leave;
    // Brings back whatever leave took away; it may do nothing when no step is needed before a new
    // bridge connects.
    std::function<void(FakeKWin&)> comeBack;
};

void PrintTo(const BridgeAway& away, std::ostream* out) {
    *out << away.name;
}

// Runs the panel test once for each way the bridge can go away.
class PanelsWhileTheBridgeIsAway : public KWinDesktopTest, public testing::WithParamInterface<BridgeAway> {};

// Nothing keeps a panel on the window it stands for while no bridge runs: the panels are hidden, and once a
// bridge says Hello again those ordered in show where they were put meanwhile, the others stay hidden.
TEST_P(PanelsWhileTheBridgeIsAway, PanelsHideAndComeBackWhereTheyWerePutMeanwhile) {
    const BridgeAway& away = GetParam();
    const PanelStyle style{.ignoresMouseEvents = true};
    // The three panels become "Quillmere panel 1", "2" and "3" in this order.
    const auto border = d().panels.makePanel(style);
    const auto shade = d().panels.makePanel(style);
    const auto overlay = d().panels.makePanel(style);
    border->setFrame(Rect(-4, -4, 808, 608));
    border->orderFrontRegardless();
    shade->setFrame(Rect(0, 0, 1600, 956));
    shade->orderFrontRegardless();
    ASSERT_TRUE(shown("Quillmere panel 1"));
    ASSERT_TRUE(shown("Quillmere panel 2"));

    // After the bridge leaves, the visible panels are hidden asynchronously, hence the loop below.
    away.leave(kwin);
    ASSERT_TRUE(runEventsUntil([&] { return !shown("Quillmere panel 1"); }))
        << "the border stays shown while no bridge runs";
    EXPECT_FALSE(shown("Quillmere panel 2"));
    // While no bridge runs, the border moves, the shade is ordered out and the overlay is ordered
    // in; none of this may show anything yet.
    border->setFrame(Rect(796, -4, 808, 608));
    shade->orderOut();
    overlay->setFrame(Rect(600, 400, 400, 200));
    overlay->orderFrontRegardless();
    EXPECT_FALSE(shown("Quillmere panel 1"));
    EXPECT_FALSE(shown("Quillmere panel 3")) << "an overlay shows before a bridge runs";

    away.comeBack(kwin);
    FakeBridge again(kwin.connection(), kwin.token());
    // Visibility is checked right after hello returns, with no event loop run in between.
    again.hello(samples::snapshot({samples::window("{a}", owner, samples::rect(0, 0, 800, 600)),
                                   samples::window("{b}", owner, samples::rect(800, 0, 800, 600))}));
    EXPECT_TRUE(shown("Quillmere panel 1"));
    EXPECT_FALSE(shown("Quillmere panel 2")) << "a panel ordered out meanwhile shows again";
    EXPECT_TRUE(shown("Quillmere panel 3"));
    // The border's new window appears at 400,300 and is put where the border was set while the
    // bridge was away, at x 796.
    json panel = samples::window("{border}", ::getpid(), samples::rect(400, 300, 808, 608));
    panel["caption"] = "Quillmere panel 1";
    again.events(json::array({{{"type", "windowAdded"}, {"window", panel}}}));
    EXPECT_EQ(parsed(FakeBridge::answer(again.poll()))[0],
              json::parse(R"({"type":"setFrame","window":"{border}",
                              "frame":{"x":796,"y":-4,"width":808,"height":608}})"))
        << "the border is not put where it was put while no bridge ran";
}

// KWin may leave the bus and come back, or only the script may be unloaded, in which case nothing
// is done before the new bridge connects.
INSTANTIATE_TEST_SUITE_P(
    Ways, PanelsWhileTheBridgeIsAway,
    testing::Values(BridgeAway{"KWinLeavesTheBus", [](FakeKWin& kwin) { kwin.leave(); },
                               [](FakeKWin& kwin) { kwin.comeBack(); }},
                    BridgeAway{"TheScriptIsUnloaded", [](FakeKWin& kwin) { kwin.unloadScript(); },
                               [](FakeKWin&) {}}),
    [](const testing::TestParamInfo<BridgeAway>& info) { return std::string(info.param.name); });

TEST_F(KWinDesktopTest, ObserversHearOfMovesAndTheApplicationOfSpaceChanges) {
    std::vector<AXNotification> heard;
    // Observes the owner's application; the callback records only the kind of notification.
    auto observer = d().accessibility.observer(
        owner, [&](AXElement, AXNotification notification) { heard.push_back(notification); });
    ASSERT_TRUE(observer);
    ASSERT_EQ((*observer)->add(d().accessibility.applicationElement(owner), AXNotification::moved),
              AXError::success);
    int spaceChanges = 0;
    d().notifications.addObserver(WorkspaceNotificationName::activeSpaceDidChange, [&] { ++spaceChanges; });

    // Moving {a} to 5,5 is heard at once as moved, since heard is checked with no event loop run.
    event({{"type", "windowChanged"},
           {"window", samples::window("{a}", owner, samples::rect(5, 5, 800, 600))}});
    // Changing the current desktop to "d2" is told to the workspace observers later, through the
    // event loop.
    event({{"type", "desktops"}, {"desktops", samples::snapshot({})["desktops"]}, {"currentDesktop", "d2"}});
    EXPECT_EQ(heard, std::vector<AXNotification>{AXNotification::moved});
    ASSERT_TRUE(runEventsUntil([&] { return spaceChanges == 1; }));
    EXPECT_EQ(d().accessibility.windowFacts(element("{a}"))->frame->origin, (Point{5, 5}));
}

// A second output turned off and on again, as the bridge tells it: the display that comes back is the one
// that left, by number and identity, and each change is told as a change of the displays.
TEST_F(KWinDesktopTest, AnOutputThatLeavesAndComesBackIsTheSameDisplay) {
    int displayChanges = 0;
    d().notifications.addObserver(WorkspaceNotificationName::screenParametersDidChange,
                                  [&] { ++displayChanges; });
    const json first = samples::snapshot({})["outputs"][0];
    json second =
        samples::output("Virtual-2", samples::rect(1600, 0, 1600, 1000), samples::rect(1600, 0, 1600, 1000));
    // The serial set here is the same each time the second output is reported.
    second["serial"] = "8M2Y3";
    // Computes the expected count before sending, so each outputs event must bring exactly one
    // more change, no more and no fewer.
    const auto outputs = [&](const json& list) {
        const int expected = displayChanges + 1;
        ASSERT_TRUE(event({{"type", "outputs"}, {"outputs", list}}));
        ASSERT_TRUE(runEventsUntil([&] { return displayChanges == expected; })) << displayChanges;
    };

    outputs(json::array({first, second}));
    const std::vector<DisplayId> both = d().displays.activeDisplays();
    ASSERT_EQ(both.size(), 2u);
    // The second display has an identity of its own, different from the first's.
    const auto identity = d().displays.uuid(both[1]);
    ASSERT_TRUE(identity);
    ASSERT_NE(identity, d().displays.uuid(both[0]));

    // With the second output gone, only the first display is active and the second's number has no
    // identity.
    outputs(json::array({first}));
    EXPECT_EQ(d().displays.activeDisplays(), std::vector{both[0]});
    EXPECT_FALSE(d().displays.uuid(both[1]));

    // Reported again with the same serial, the output gets back its former number and identity.
    outputs(json::array({first, second}));
    EXPECT_EQ(d().displays.activeDisplays(), both);
    EXPECT_EQ(d().displays.uuid(both[1]), identity);
    EXPECT_EQ(d().displays.bounds(both[1]), Rect(1600, 0, 1600, 1000));
}

// A second output of another height above, below or beside the first: each screen is its output's geometry
// and work area as the bridge reports them, whatever the first output's height.
TEST_F(KWinDesktopTest, ScreensAreTheOutputsAsReported) {
    int displayChanges = 0;
    d().notifications.addObserver(WorkspaceNotificationName::screenParametersDidChange,
                                  [&] { ++displayChanges; });
    const json first = samples::snapshot({})["outputs"][0];
    // Turns a Rect into the sample's JSON rectangle so the same values serve both the event and
    // the expectations.
    const auto rect = [](const Rect& r) { return samples::rect(r.minX(), r.minY(), r.width(), r.height()); };
    // The second output sits above the first (negative y), below it and beside it; in the first
    // two its work area is smaller than its geometry.
    const struct {
        Rect geometry, workArea;
    } seconds[] = {
        {{0, -1200, 1920, 1200}, {0, -1200, 1920, 1160}},
        {{200, 1000, 1280, 720}, {200, 1032, 1280, 688}},
        {{1600, 300, 1280, 720}, {1600, 300, 1280, 720}},
    };
    // Each pass replaces the second output, and the first screen must keep its own frame and work
    // area.
    for (const auto& second : seconds) {
        json output = samples::output("Virtual-2", rect(second.geometry), rect(second.workArea));
        output["serial"] = "8M2Y3";
        const int expected = displayChanges + 1;
        ASSERT_TRUE(event({{"type", "outputs"}, {"outputs", json::array({first, output})}}));
        ASSERT_TRUE(runEventsUntil([&] { return displayChanges == expected; })) << displayChanges;

        const auto screens = d().displays.screens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0].frame, Rect(0, 0, 1600, 1000));
        EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1600, 956));
        EXPECT_EQ(screens[1].frame, second.geometry);
        EXPECT_EQ(screens[1].visibleFrame, second.workArea);
    }
}

TEST_F(KWinDesktopTest, AUsersDragIsTheLeftButtonHeldFromStartToFinish) {
    std::vector<EventType> seen;
    // Only left-button down and up are monitored; the step of a drag produces neither.
    d().eventMonitors.addGlobalMonitor(eventMaskBit(EventType::leftMouseDown) |
                                           eventMaskBit(EventType::leftMouseUp),
                                       [&](const Event& happened) { seen.push_back(happened.type); });
    // Each phase reports the window's frame at x and the pointer 100 pixels to its right, at y 10.
    const auto drag = [&](const char* phase, double x) {
        event({{"type", "moveResize"},
               {"id", "{a}"},
               {"phase", phase},
               {"frame", samples::rect(x, 0, 800, 600)},
               {"pointer", {{"x", x + 100}, {"y", 10}}}});
    };
    drag("start", 0);
    // From start to finish the left button counts as held, and the pressed-buttons mask is 1.
    EXPECT_EQ(d().mouseButtons.pressedMouseButtons(), 1u);
    drag("step", 50);
    drag("finish", 900);
    EXPECT_EQ(d().mouseButtons.pressedMouseButtons(), 0u);
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::leftMouseDown, EventType::leftMouseUp}));
    // The pointer stays where the finish left it: x 900 plus 100 gives 1000, with y 10.
    EXPECT_EQ(d().events.create()->location, (Point{1000, 10}));
}

TEST_F(KWinDesktopTest, HotKeysAreRegisteredAsShortcutsAndTheirPressesReachTheHandlers) {
    std::vector<std::uint32_t> pressed;
    d().hotKeys.installHotKeyHandler([&](HotKeyId id) { pressed.push_back(id.id); });
    // The same modifiers are used for both keys, 123 and 124, which are expected to become Left
    // and Right.
    const std::uint32_t ctrlAlt = 0x1000 | 0x0800;
    const auto left = d().hotKeys.registerHotKey(123, ctrlAlt, {.signature = 1, .id = 7});
    ASSERT_TRUE(left);
    // The same key and modifiers again are refused with hotKeyExistsStatus, even under another id.
    EXPECT_EQ(d().hotKeys.registerHotKey(123, ctrlAlt, {.signature = 1, .id = 8}).error(),
              HotKeyRegistrar::hotKeyExistsStatus);
    ASSERT_TRUE(d().hotKeys.registerHotKey(124, ctrlAlt, {.signature = 1, .id = 9}));
    // Only two requests: the refused duplicate sent nothing.
    const json sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // The shortcut's name prefixes the keys with "quillmere-", and its title prefixes them with
    // "Quillmere: ".
    EXPECT_EQ(sent[0]["shortcut"], json::parse(R"({"name":"quillmere-Ctrl+Alt+Left",
                                                   "title":"Quillmere: Ctrl+Alt+Left","keys":"Ctrl+Alt+Left"})"));
    event({{"type", "shortcut"}, {"name", "quillmere-Ctrl+Alt+Left"}});
    d().hotKeys.unregisterHotKey(*left);
    // The same press after unregistering reaches no handler, so only id 7 is recorded.
    event({{"type", "shortcut"}, {"name", "quillmere-Ctrl+Alt+Left"}});
    EXPECT_EQ(pressed, std::vector<std::uint32_t>{7}) << "the press after unregistering is ignored";

    // The reply to a fresh hello lists only the hot keys still registered, here the Right one.
    const json again = script.hello(samples::snapshot({}));
    ASSERT_EQ(again["shortcuts"].size(), 1u) << "a bridge started again registers what is held";
    EXPECT_EQ(again["shortcuts"][0]["keys"], "Ctrl+Alt+Right");
}

// KWin keeps keys that one of its own shortcuts has (Shift+Super+Left sends the window to the previous
// screen): the bridge's registering succeeds, but KWin's shortcut service gives the new shortcut no keys.
TEST_F(KWinDesktopTest, AShortcutKWinGaveNoKeysIsRefused) {
    // Makes KWin give no keys to the shortcut with this name, even though registering it succeeds.
    kwin.shortcutsWithoutKeys({"quillmere-Shift+Meta+Left"});
    std::vector<std::string> refusals;
    d().hotKeys.setRefusedHandler([&](HotKeyRef, const std::string& why) { refusals.push_back(why); });
    ASSERT_TRUE(d().hotKeys.registerHotKey(123, 0x0200 | 0x0100, {.signature = 1, .id = 1}));
    ASSERT_TRUE(d().hotKeys.registerHotKey(124, 0x0200 | 0x0100, {.signature = 1, .id = 2}));
    const json sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // The bridge answers ok for both requests; the refusal must come despite that.
    ASSERT_TRUE(script.results(json::array(
        {{{"request", sent[0]["request"]}, {"ok", true}}, {{"request", sent[1]["request"]}, {"ok", true}}})));
    ASSERT_TRUE(runEventsUntil([&] { return !refusals.empty(); }));
    // Waits 300 ms to see that the second shortcut, which did get keys, is not refused.
    EXPECT_FALSE(QTest::qWaitFor([&] { return refusals.size() > 1; }, 300))
        << "Shift+Super+Right has its keys";
    EXPECT_EQ(refusals.front(),
              "KWin did not take these keys: KDE Plasma has these keys for another shortcut "
              "(System Settings › Shortcuts)");
}

// A user of a German and a US keyboard, the German in use: KWin looks shortcuts up by the key with Shift
// applied through the layout in use.
class KWinDesktopWithLayouts : public KWinDesktopTest {
  protected:
    // The layouts are set before the base SetUp, so the desktop finds the German layout in use
    // when it opens.
    void SetUp() override {
        kwin.keyboardLayouts({{"de", ""}, {"us", ""}}, 0);
        KWinDesktopTest::SetUp();
    }
    // The keys of the registerShortcut requests sent since.
    std::vector<std::string> registered() {
        std::vector<std::string> keys;
        for (const json& request : requests())
            if (request["type"] == "registerShortcut")
                keys.push_back(request["shortcut"]["keys"]);
        return keys;
    }
};

TEST_F(KWinDesktopWithLayouts, HotKeysAreTheKeysOfTheLayoutInUseAndAreRegisteredAgainAfterASwitch) {
    CapturingLogSink log;
    std::vector<std::string> refusals;
    int changes = 0;
    d().hotKeys.setRefusedHandler([&](HotKeyRef, const std::string& why) { refusals.push_back(why); });
    d().hotKeys.setKeysChangedHandler([&] { ++changes; });
    const std::uint32_t shiftCmd = 0x0200 | 0x0100, ctrlCmd = 0x1000 | 0x0100;
    // On the German layout this key with these modifiers is sent as Meta+", the character Shift
    // gives there.
    auto sendTwo = d().hotKeys.registerHotKey(19, shiftCmd, {.signature = 1, .id = 1});
    ASSERT_TRUE(sendTwo);
    // The key left of 1 is a dead key on a German keyboard, which KWin cannot name.
    ASSERT_TRUE(d().hotKeys.registerHotKey(50, ctrlCmd, {.signature = 1, .id = 2}));
    // Only one shortcut goes out; the dead key gets no request at all.
    EXPECT_EQ(registered(), std::vector<std::string>{"Meta+\""});
    // The refusal for the dead key comes asynchronously and names the layout and the key symbol.
    EXPECT_TRUE(runEventsUntil([&] { return !refusals.empty(); }));
    EXPECT_EQ(refusals, std::vector<std::string>{"KWin has no name for what this key types on the keyboard "
                                                 "layout de (dead_circumflex)"});
    // The log entry names the chord the way it is written for the US layout.
    EXPECT_TRUE(std::ranges::any_of(log.entries(), [](const LogEntry& entry) {
        return entry.message.find("Ctrl+Meta+`") != std::string::npos;
    })) << "the log names the chord";

    // Switching to the US layout is told once through the keys-changed handler.
    kwin.switchLayout(1);
    ASSERT_TRUE(runEventsUntil([&] { return changes == 1; })) << "the switch was not told";
    // Registering both again after the switch gives the keys of the US layout, and the dead key
    // can now be sent.
    d().hotKeys.unregisterHotKey(*sendTwo);
    ASSERT_TRUE(d().hotKeys.registerHotKey(19, shiftCmd, {.signature = 1, .id = 1}));
    ASSERT_TRUE(d().hotKeys.registerHotKey(50, ctrlCmd, {.signature = 1, .id = 2}));
    EXPECT_EQ(registered(), (std::vector<std::string>{"Meta+@", "Ctrl+Meta+`"}));
    // Switching again to the layout already in use tells nothing within 300 ms.
    kwin.switchLayout(1);
    EXPECT_FALSE(QTest::qWaitFor([&] { return changes > 1; }, 300)) << "no switch, nothing told";
}

// KWin gives window pictures to no program that Quillmere can be: they are declined without asking the
// bridge, and the log says why once.
// A KWin script has no way to move the pointer: nothing is asked, and the log says so once, among the steps,
// since the user can do nothing about it. Nor are there event taps, which is no fault either.
TEST_F(KWinDesktopTest, LeavesThePointerWhereItIsAndSaysWhyOnceQuietly) {
    CapturingLogSink log;
    // Two moves of the pointer: neither sends a request, and only the first is logged.
    d().events.warpMouseCursorPosition({300, 200});
    d().events.warpMouseCursorPosition({310, 210});

    EXPECT_EQ(requests(), json::array()) << "nothing asked of the bridge";
    std::size_t told = 0;
    // Counts the log entries about moving the pointer, each expected at the default level, and
    // expects one.
    for (const LogEntry& entry : log.entries())
        if (entry.message.find("moving the pointer") != std::string::npos) {
            ++told;
            EXPECT_EQ(entry.level, LogLevel::default_) << entry.message;
        }
    EXPECT_EQ(told, 1u);
    // No event taps are offered.
    EXPECT_FALSE(d().eventTaps.offersTaps());
}

TEST_F(KWinDesktopTest, DeclinesWindowPicturesAndSaysWhyOnce) {
    CapturingLogSink log;
    // Access to window pictures is refused before anything is asked.
    EXPECT_FALSE(d().screenCapture.preflightAccess());
    d().screenCapture.requestAccess();
    // Asking twice logs the reason once.
    d().screenCapture.requestAccess();
    std::vector<std::string> told;
    for (const LogEntry& entry : log.entries())
        if (entry.message.find("window pictures") != std::string::npos)
            told.push_back(entry.message);
    EXPECT_EQ(told, std::vector<std::string>{
                        "KWin gives window pictures only to installed programs that ask for "
                        "them in their desktop entry; Quillmere shows application icons instead"});

    std::optional<Result<Image, CaptureError>> captured;
    // The capture is answered through the callback on a later turn of the event loop, with
    // userDeclined and no request to the bridge.
    d().screenCapture.captureDesktopIndependentWindow(
        number("{a}"), {.width = 40, .height = 30},
        [&](Result<Image, CaptureError> answer) { captured.emplace(answer); });
    ASSERT_TRUE(runEventsUntil([&] { return captured.has_value(); }));
    ASSERT_FALSE(*captured);
    EXPECT_EQ(captured->error(), CaptureError::userDeclined);
    EXPECT_EQ(requests(), json::array()) << "nothing asked of the bridge";
}

} // namespace
} // namespace quillmere
