#pragma once

// An X11 session beside its window manager as the desktop under test: the test client's windows, one a
// process, read from the server and from the window manager's properties there, with every window's place
// in the window manager's stacking; the hand is xdotool's, the monitors xrandr's.

#include "platform/ManualMainQueue.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"
#include "kwin/support/PointerHand.h"
#include "platform/x11/session/X11Session.h"
#include "support/DesktopUnderTest.h"

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/randr.h>

namespace quillmere {

class X11DesktopUnderTest final : public DesktopUnderTest, public PointerHand {
  public:
    X11DesktopUnderTest() : connection_(X11Connection::open(queue_)) {
        if (connection_)
            windows_.emplace(*connection_);
    }

    bool connected() const { return connection_ != nullptr; }

    // Opens a window of the test client in a process of its own, so that its process names it.
    qint64 open(const QString& title) {
        clients_.push_back(std::make_unique<TestClient>(
            std::vector<std::string>{"--title", title.toStdString(), "--size", "300x200"}));
        const TestClient& client = *clients_.back();
        windowOf_[client.pid()] = client.window();
        return client.pid();
    }

    // The client's own requests, as an application makes them: a size of its own choosing, or its end.
    void resizeItself(qint64 pid, QSize size) {
        if (TestClient* client = clientOf(pid))
            client->resizeItself(std::uint32_t(size.width()), std::uint32_t(size.height()));
    }
    void kill(qint64 pid) {
        if (TestClient* client = clientOf(pid))
            client->stop();
    }

    // The middle of the window manager's title bar over the window.
    Point titleBarOf(qint64 pid, const Rect& frame) {
        const auto read = connection_->property(windowOf_.at(pid), connection_->atom(X11Atom::netFrameExtents), 4);
        const auto extents = read ? read->cardinals() : std::vector<std::uint32_t>{};
        return {frame.center().x, frame.minY() + (extents.size() == 4 ? double(extents[2]) / 2 : 0)};
    }

    // xdotool's moves reach the server before it returns.
    void moveTo(Point at) override {
        run("xdotool", {"mousemove", QString::number(std::lround(at.x)), QString::number(std::lround(at.y))});
    }
    void leftButton(bool down) override { run("xdotool", {down ? "mousedown" : "mouseup", "1"}); }
    // One program for both clicks: two started one after the other may come too far apart on a busy machine.
    void doubleClick() override { run("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"}); }

    Reading read() override {
        // The frames of the windows the window manager manages are kept from the server's events.
        queue_.advance(MainQueue::Duration::zero());
        queue_.poll();
        queue_.advance(MainQueue::Duration::zero());
        const auto active = rootCardinals(X11Atom::netActiveWindow);
        const auto current = rootCardinals(X11Atom::netCurrentDesktop);
        Reading reading{.workspace = current.empty() ? 0 : int(current.front()) + 1, .workArea = workArea()};
        for (const auto& [pid, window] : windowOf_) {
            if (gone(window))
                continue;
            const auto described = windows_->describe({WindowId(window)});
            const auto desktop = connection_->property(window, connection_->atom(X11Atom::netWmDesktop));
            // 0 for a window on every desktop or on none.
            const std::uint32_t number = desktop ? desktop->cardinal().value_or(everyDesktop) : everyDesktop;
            reading.windows[pid] = {
                .frame = described.empty() ? Rect::null() : described.front().bounds.value_or(Rect::null()),
                .workspace = number == everyDesktop ? 0 : int(number) + 1,
                .focused = !active.empty() && active.front() == window};
        }
        for (const Rect& monitor : monitorsLeftToRight())
            reading.workAreas.push_back(monitor.intersection(reading.workArea));
        for (const std::uint32_t window : rootCardinals(X11Atom::netClientListStacking))
            if (const auto name = connection_->property(window, connection_->atom(X11Atom::netWmName)))
                reading.stacking.push_back({.title = QString::fromStdString(name->text())});
        return reading;
    }
    // As a pager asks (source 2), which no window manager's focus stealing prevention holds back.
    void focus(qint64 pid) override {
        connection_->sendToWindowManager(windowOf_.at(pid), connection_->atom(X11Atom::netActiveWindow),
                                         {2, 0, 0, 0, 0});
    }
    void close(qint64 pid) override {
        connection_->sendToWindowManager(windowOf_.at(pid), connection_->atom(X11Atom::netCloseWindow),
                                         {0, 2, 0, 0, 0});
    }
    // Returns once the window manager shows the desktop, so that the windows opened next open there.
    void showWorkspace(int number) override {
        const auto index = std::uint32_t(number - 1);
        connection_->sendToWindowManager(connection_->root(), connection_->atom(X11Atom::netCurrentDesktop),
                                         {index, 0, 0, 0, 0});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return rootCardinals(X11Atom::netCurrentDesktop) == std::vector{index}; }, patience))
            << "the window manager did not show desktop " << number;
    }
    // The second monitor is the right half of the screen; the left half stays.
    void turnSecondOutput(bool on) override {
        run("xrandr", on ? QStringList{"--setmonitor", "right", rightHalf, "none"}
                         : QStringList{"--delmonitor", "right"});
        const std::size_t expected = on ? 2 : 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return monitorsLeftToRight().size() == expected; }, patience))
            << "the server did not take the change of monitors";
    }
    // As a pager asks.
    void putOnEveryWorkspaceOnTheSecondOutput(qint64 pid) override {
        connection_->sendToWindowManager(windowOf_.at(pid), connection_->atom(X11Atom::netWmDesktop),
                                         {everyDesktop, 2, 0, 0, 0});
        const auto monitors = monitorsLeftToRight();
        if (monitors.size() > 1)
            run("xdotool", {"windowmove", QString::number(windowOf_.at(pid)),
                            QString::number(monitors[1].minX() + 60), "100"});
    }
    // As xdotool names the keys: in lower case.
    void press(const QString& keys) override { run("xdotool", {"key", keys.toLower()}); }
    void pressTheKeyOfTheSecondWorkspace() override { run("xdotool", {"key", "ctrl+F2"}); }
    qint64 compositor() const override { return processNamedBy("X11_SESSION_SERVER_PID"); }

    // Splits the screen into two monitors side by side, unless an earlier story did.
    void makeTwoMonitors() {
        if (monitorsLeftToRight().size() == 2)
            return;
        run("xrandr", {"--setmonitor", "left", "640/169x800/211+0+0", "screen"});
        turnSecondOutput(true);
    }

  private:
    static constexpr std::uint32_t everyDesktop = 0xFFFFFFFF;
    static constexpr const char* rightHalf = "640/169x800/211+640+0";

    static void run(const QString& program, const QStringList& arguments) {
        const auto failure = failureRunning(program, arguments, QProcessEnvironment::systemEnvironment());
        EXPECT_FALSE(failure) << failure->toStdString();
    }

    TestClient* clientOf(qint64 pid) {
        const auto client = std::ranges::find_if(clients_, [&](const auto& c) { return c->pid() == pid; });
        return client == clients_.end() ? nullptr : client->get();
    }

    std::vector<std::uint32_t> rootCardinals(X11Atom name) {
        const auto read = connection_->property(connection_->root(), connection_->atom(name));
        return read ? read->cardinals() : std::vector<std::uint32_t>{};
    }
    // The first desktop's, which the window manager leaves to windows.
    Rect workArea() {
        const auto values = rootCardinals(X11Atom::netWorkarea);
        if (values.size() < 4)
            return {};
        return {double(values[0]), double(values[1]), double(values[2]), double(values[3])};
    }
    std::vector<Rect> monitorsLeftToRight() {
        const auto monitors = connection_->reply(
            xcb_randr_get_monitors_reply, xcb_randr_get_monitors(connection_->raw(), connection_->root(), 1));
        std::vector<Rect> found;
        if (!monitors)
            return found;
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.value().get()); it.rem;
             xcb_randr_monitor_info_next(&it))
            found.push_back(
                {double(it.data->x), double(it.data->y), double(it.data->width), double(it.data->height)});
        std::ranges::sort(found, {}, &Rect::minX);
        return found;
    }
    // The server destroys a client's windows some time after the client ended.
    bool gone(XWindow window) {
        const auto read = connection_->reply(xcb_get_geometry_reply, xcb_get_geometry(connection_->raw(), window));
        return !read && read.error() == X11Error::gone;
    }

    ManualMainQueue queue_;
    std::unique_ptr<X11Connection> connection_;
    std::optional<X11Windows> windows_;
    std::vector<std::unique_ptr<TestClient>> clients_;
    std::map<qint64, XWindow> windowOf_;
};

} // namespace quillmere
