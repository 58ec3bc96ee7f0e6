// A new user's first minutes with the real application on a real X11 session (Openbox, a tray host, two
// xterms), with a fresh home folder: the first-run guide, the windows of the application opened and closed
// as a person closes them, commands and a hot key that move the xterms all along, and Quit from the tray's
// panel. Pictures of what the person sees are left in pictures/ of the build folder.

#include "support/BuildPaths.h"
#include "support/ShownWindows.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

constexpr int waitLimit = 10000;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Qt hides a closed window, which then still exists.
bool viewable(const QString& window) {
    return run("xwininfo", {"-id", window}).contains("Map State: IsViewable");
}

// Asks the window manager to close the window, as its title bar's close button does: it sends the
// application WM_DELETE_WINDOW.
void closeAsAPersonDoes(const QString& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window.toUInt();
    message.type = atom->atom;
    message.data.data32[1] = 2; // from a pager or the like, which the window manager obeys at once
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Answered only once the server has handled the message: a connection closed at once may take it along.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    free(atom);
    xcb_disconnect(connection);
}

testing::AssertionResult closes(const QString& window) {
    closeAsAPersonDoes(window);
    if (QTest::qWaitFor([&] { return !viewable(window); }, waitLimit))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "window " << window.toStdString() << " still shown";
}

void press(const QString& window, const QString& keys) {
    run("xdotool", {"windowactivate", "--sync", window});
    run("xdotool", {"key", "--clearmodifiers", keys});
}

void clickAt(QPoint point, const char* button = "1") {
    run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "click", button});
}

// The application's icon as the tray host embeds it: a child window named after the application.
std::optional<QRect> trayIcon() {
    const QRegularExpression icon(
        R"(0x[0-9a-f]+ "quillmere": \("quillmere" "quillmere"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
    for (const QString& line : run("xwininfo", {"-root", "-tree"}).split('\n'))
        if (const auto match = icon.match(line); match.hasMatch() && match.captured(3).toInt() > 0)
            return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                         match.captured(2).toInt());
    return std::nullopt;
}

class FirstMinutes : public testing::Test {
  protected:
    FirstMinutes() {
        const fs::path runtime = folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(folder.path().string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((folder / "data").string()));
        environment.insert("XDG_STATE_HOME", QString::fromStdString((folder / "state").string()));
        for (QProcess* terminal : {&left, &right}) {
            terminal->setProcessEnvironment(environment);
            terminal->start("xterm", {"-title", terminal == &left ? "Terminal 1" : "Terminal 2"});
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return windowsNamed("^Terminal [12]$").size() == 2; }, waitLimit));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QString(buildPaths::programs) + "/quillmere", {});
    }
    ~FirstMinutes() override {
        for (QProcess* process : {&app, &left, &right}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            process->waitForFinished();
        }
    }

    int command(const QStringList& words) {
        QProcess sent;
        sent.setProcessEnvironment(environment);
        sent.start(QString(buildPaths::programs) + "/quillmere", words);
        sent.waitForFinished();
        return sent.exitCode();
    }

    // The xterms' frames from left to right, once both stand side by side.
    std::pair<QString, QString> terminalsFromLeftToRight() {
        std::pair<QString, QString> order;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto one = shownWindow("^Terminal 1$"), two = shownWindow("^Terminal 2$");
                if (!one || !two || one->intersects(*two))
                    return false;
                order = one->x() < two->x() ? std::pair{QString("Terminal 1"), QString("Terminal 2")}
                                            : std::pair{QString("Terminal 2"), QString("Terminal 1")};
                return true;
            },
            waitLimit));
        return order;
    }

    // Moves the xterms with the action and tells whether they traded places.
    bool swapped(const std::function<void()>& action) {
        const auto before = terminalsFromLeftToRight();
        action();
        return QTest::qWaitFor(
            [&] {
                const auto one = shownWindow("^" + before.first + "$");
                const auto two = shownWindow("^" + before.second + "$");
                return one && two && one->x() > two->x() && !one->intersects(*two);
            },
            waitLimit);
    }

    // Swaps the leftmost xterm, focused, east and back.
    bool commandsStillMoveTheTerminals() {
        run("xdotool", {"windowactivate", "--sync", windowsNamed("^" + terminalsFromLeftToRight().first + "$").value(0)});
        return swapped([&] { EXPECT_EQ(command({"swap", "east"}), 0); }) &&
               swapped([&] { EXPECT_EQ(command({"swap", "west"}), 0); });
    }

    bool stillRunning() {
        QTest::qWait(500);
        return app.state() == QProcess::Running;
    }

    bool takesCommands() {
        const fs::path socket = folder / "runtime" / "quillmere" / "com.brenvald.quillmere";
        return QTest::qWaitFor([&] { return fs::exists(socket); }, waitLimit);
    }

    static QImage grab(const QRect& frame) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .toImage();
    }

    void picture(const QRect& frame, const char* name) {
        ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
        QTest::qWait(300);
        EXPECT_TRUE(grab(frame).save(QString(buildPaths::pictures) + "/" + name + ".png"));
    }

    // Goes through the guide with its main button until it closes; the number of pages.
    int continueThroughTheGuide() {
        int pages = 0;
        while (pages < 6) {
            const QStringList guide = windowsNamed("^Welcome to Quillmere$");
            if (guide.isEmpty())
                break;
            const auto frame = areaOf(guide.first());
            if (!frame)
                break;
            picture(*frame, ("x11-guide-" + std::to_string(pages + 1)).c_str());
            const QImage page = grab(*frame);
            press(guide.first(), "Return");
            ++pages;
            // The next page, or the guide closed.
            if (!QTest::qWaitFor([&] { return !shownWindow("^Welcome to Quillmere$") || grab(*frame) != page; },
                                 waitLimit))
                break;
        }
        return pages;
    }

    TemporaryDirectory folder;
    QProcessEnvironment environment;
    QProcess app, left, right;
};

TEST_F(FirstMinutes, TheGuideDoneLeavesQuillmereTilingAndItsWindowsComeAndGoUntilQuit) {
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("^Welcome to Quillmere$").has_value(); }, waitLimit))
        << "a first start shows the guide";
    ASSERT_TRUE(takesCommands());
    EXPECT_EQ(continueThroughTheGuide(), 3) << "Continue, Continue, Done";
    EXPECT_FALSE(shownWindow("^Welcome to Quillmere$"));
    ASSERT_TRUE(stillRunning()) << "the guide done, Quillmere keeps tiling";
    EXPECT_TRUE(commandsStillMoveTheTerminals());
    // A Linux desktop's default keys: Shift+Super+L swaps the focused window with its eastern neighbour.
    const QString leftmost = terminalsFromLeftToRight().first;
    EXPECT_TRUE(swapped([&] { press(windowsNamed("^" + leftmost + "$").value(0), "shift+super+l"); }))
        << "the hot key moves the focused xterm east";

    // A second start opens the running copy's Settings; the close button closes them, and nothing else.
    EXPECT_EQ(command({}), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !windowsNamed("^Quillmere Settings$").isEmpty(); }, waitLimit));
    const QString settings = windowsNamed("^Quillmere Settings$").first();
    if (const auto frame = areaOf(settings))
        picture(*frame, "x11-settings");
    press(settings, "ctrl+shift+p");
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("^Profiles$").has_value(); }, waitLimit));
    ASSERT_TRUE(closes(windowsNamed("^Profiles$").first()));
    EXPECT_TRUE(stillRunning()) << "closing Profiles leaves Quillmere running";
    ASSERT_TRUE(closes(settings));
    EXPECT_TRUE(stillRunning()) << "closing Settings leaves Quillmere running";
    EXPECT_TRUE(commandsStillMoveTheTerminals());

    // The tray's panel, opened and closed from its icon, then Quit from it.
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIcon()).has_value(); }, waitLimit));
    const auto openPanel = [&] {
        clickAt(icon->center());
        return QTest::qWaitFor([] { return shownWindow("^Quillmere Mini Map$").has_value(); }, waitLimit);
    };
    ASSERT_TRUE(openPanel());
    clickAt({200, 400});
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownWindow("^Quillmere Mini Map$"); }, waitLimit));
    EXPECT_TRUE(stillRunning()) << "closing the mini map leaves Quillmere running";
    EXPECT_TRUE(commandsStillMoveTheTerminals());

    ASSERT_TRUE(openPanel());
    const QRect panel = *shownWindow("^Quillmere Mini Map$");
    picture(panel, "x11-mini-map-menu");
    // Quit is the panel's last row.
    clickAt({panel.x() + 60, panel.bottom() - 16});
    ASSERT_TRUE(app.waitForFinished(waitLimit)) << "Quit ends Quillmere";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_TRUE(fs::exists(folder / "data" / "com.brenvald.quillmere" / "session.json")) << "the session is saved";
}

// What the user's folders hold is all Quillmere keeps: with them emptied, the next start in the same X session
// is a first start again and shows the guide, which stays until the user closes it.
TEST_F(FirstMinutes, WithItsFoldersEmptiedTheNextStartShowsTheGuideAgain) {
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("^Welcome to Quillmere$").has_value(); }, waitLimit));
    ASSERT_TRUE(takesCommands());
    EXPECT_EQ(continueThroughTheGuide(), 3);
    EXPECT_TRUE(commandsStillMoveTheTerminals());
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(waitLimit));
    const fs::path defaults = folder / "data" / "com.brenvald.quillmere" / "defaults.json";
    ASSERT_TRUE(fs::exists(defaults));
    EXPECT_TRUE(fs::exists(folder / "data" / "com.brenvald.quillmere" / "session.json"));

    // The home folder emptied, the runtime folder it holds kept but emptied too.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path() != folder / "runtime")
            fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(folder / "runtime"))
        fs::remove_all(entry.path());
    app.start(QString(buildPaths::programs) + "/quillmere", {});
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("^Welcome to Quillmere$").has_value(); }, waitLimit))
        << "a first start again" << (fs::exists(defaults) ? ", yet the guide was marked seen" : ", still starting");
    ASSERT_TRUE(takesCommands());
    EXPECT_TRUE(commandsStillMoveTheTerminals());
    EXPECT_TRUE(shownWindow("^Welcome to Quillmere$").has_value()) << "the guide stays until the user closes it";
    EXPECT_FALSE(fs::exists(defaults)) << "nothing marked seen";
}

TEST_F(FirstMinutes, TheGuideSkippedLeavesQuillmereTiling) {
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("^Welcome to Quillmere$").has_value(); }, waitLimit));
    ASSERT_TRUE(takesCommands());
    const QRect guide = *shownWindow("^Welcome to Quillmere$");
    // Skip is the footer's first button, at its left.
    clickAt({guide.x() + 60, guide.bottom() - 35});
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownWindow("^Welcome to Quillmere$"); }, waitLimit)) << "Skip closes it";
    ASSERT_TRUE(stillRunning()) << "the guide skipped, Quillmere keeps tiling";
    EXPECT_TRUE(commandsStillMoveTheTerminals());
}

} // namespace
} // namespace quillmere
