#include "platform/bridge/CompositorCallers.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/PrivateBus.h"
#include "support/BuildPaths.h"
#include "support/EventLoop.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// A crowd of connections of another program, on the bus while the stranger waits.
QStringList crowdOfStrangers(QProcess& stranger, const QString& address, int count) {
    stranger.start(buildPaths::busStranger,
                   {"--address", address, "--connections", QString::number(count), "--wait", "60"});
    QString said;
    EXPECT_TRUE(runEventsUntil([&] {
        said += QString::fromUtf8(stranger.readAllStandardOutput());
        return said.count("name ") > count;
    }));
    QStringList names;
    for (const QString& line : said.split('\n'))
        if (line.startsWith("name "))
            names.push_back(line.mid(5));
    return names.mid(1);
}

// More strangers than are remembered each call once, and the compositor's next call is answered from what
// was remembered, without asking the bus again: asked now, while no compositor takes connections, it would
// be no one's.
TEST(CompositorCallers, KeepTheCompositorThroughACrowdOfStrangers) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const QDBusConnection asking = bus.connect();
    const QDBusConnection compositor = bus.connect();
    CompositorCallers callers(SocketHolder::compositor);
    QProcess stranger;
    const QStringList strangers = crowdOfStrangers(stranger, bus.address(), 300);
    ASSERT_EQ(strangers.size(), 300);
    {
        const TestCompositor display;
        ASSERT_TRUE(callers.isCompositor(asking, compositor.baseService()));
        for (const QString& stranger : strangers)
            EXPECT_FALSE(callers.isCompositor(asking, stranger)) << stranger.toStdString();
    }
    const TemporaryDirectory elsewhere;
    const ScopedEnvironment noDisplay{"WAYLAND_DISPLAY", (elsewhere / "wayland-0").string()};
    EXPECT_TRUE(callers.isCompositor(asking, compositor.baseService()));
    stranger.kill();
    stranger.waitForFinished();
}

} // namespace
} // namespace quillmere
