#pragma once

// The real Wayland clients of a test, each ended with the test: terminals, and GTK windows, which take
// exactly the frame they are given where a terminal rounds it to its cells.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace quillmere {

class WaylandClients {
  public:
    WaylandClients() = default;
    ~WaylandClients() {
        for (auto& [pid, client] : clients_) {
            client->kill();
            client->waitForFinished();
        }
    }
    WaylandClients(const WaylandClients&) = delete;
    WaylandClients& operator=(const WaylandClients&) = delete;

    // Starts a client on the session's Wayland display; its process id.
    qint64 open(const QString& program, const QStringList& arguments = {}) {
        auto client = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GDK_BACKEND", "wayland");
        // GTK would start an accessibility bus on the test's session bus: GTK 3 unless told by NO_AT_BRIDGE,
        // GTK 4 unless told by GTK_A11Y. Started with a window, the bus took longer than a story waits on a
        // loaded machine before the window opened.
        environment.insert("NO_AT_BRIDGE", "1");
        environment.insert("GTK_A11Y", "none");
        client->setProcessEnvironment(environment);
        client->start(program, arguments);
        EXPECT_TRUE(client->waitForStarted()) << program.toStdString() << " did not start";
        const qint64 pid = client->processId();
        clients_[pid] = std::move(client);
        return pid;
    }

    // Ends the client at once, as a crash does, its windows with it.
    void kill(qint64 pid) { clients_.at(pid)->kill(); }

    // Whether the client has ended, by itself or killed.
    bool ended(qint64 pid) const { return clients_.at(pid)->state() == QProcess::NotRunning; }

    // A GTK window that can be made as small as a text field. From zenity's GTK 4 version on (Debian 13) its
    // windows are modal, which a story of their own tells of: there GJS opens a plain GTK window instead.
    qint64 openResizable(const QString& title) {
        return windowsFromGjs() ? openGtk4Window(title, "200x120") : openTextWindow(title);
    }

    // zenity's text window, of whichever GTK zenity is made with.
    qint64 openTextWindow(const QString& title) {
        return open("zenity", {"--text-info", "--title", title, "--filename", "/dev/null"});
    }

    // A plain GTK 4 window, opened by GJS, whose content asks for `size` ("200x120").
    qint64 openGtk4Window(const QString& title, const QString& size) {
        return open("gjs", {"-c", gtkWindow, title, size});
    }

    // A GTK 4 window of GJS's with a text field that takes what is typed, as a terminal does, and tells it.
    qint64 openTypingWindow(const QString& title) { return open("gjs", {"-c", typingWindow, title}); }

    // What the typing window's field holds now, as it last told it.
    QString typed(qint64 pid) {
        const QStringList lines = QString::fromUtf8(said_[pid] += clients_.at(pid)->readAllStandardOutput())
                                      .split('\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last().mid(1, lines.last().size() - 2);
    }

    // A GTK window that cannot be made narrower than about 700 points, the width it opens at: with GTK 4, one
    // whose content asks for 700 × 300; with zenity's GTK 3, one whose check box's label does not wrap.
    qint64 openUnshrinkable(const QString& title) {
        if (windowsFromGjs())
            return openGtk4Window(title, "700x300");
        return open(
            "zenity",
            {"--text-info", "--title", title, "--filename", "/dev/null", "--checkbox",
             "I have read all of this long agreement and I accept every single one of its many terms"});
    }

    // Windows that live a moment each, for `seconds`: weston's smallest client started again and again on a
    // few lines at once, each ended up to 80 ms after it started, so that windows come and go while the
    // compositor still answers for those before them. Returns once the last has gone.
    void openAndCloseShortLivedWindows(int seconds) {
        QProcess lines;
        lines.start("bash", {"-c", shortLivedWindows, "bash", QString::number(seconds)});
        ASSERT_TRUE(lines.waitForStarted()) << "bash did not start";
        EXPECT_TRUE(lines.waitForFinished((seconds + 30) * 1000)) << "the short-lived windows did not end";
    }

    // Has a GTK 4 window opened by openGtk4Window grow by itself to at least `size`.
    void resizeItself(qint64 pid, QSize size) {
        clients_.at(pid)->write(QStringLiteral("%1 %2\n").arg(size.width()).arg(size.height()).toUtf8());
    }

  private:
    static constexpr const char* shortLivedWindows = R"sh(
        end=$((SECONDS + $1))
        line() {
            while ((SECONDS < end)); do
                weston-simple-shm >/dev/null 2>&1 &
                sleep "0.0$((RANDOM % 9))"
                kill $! 2>/dev/null
                wait $!
            done
        }
        for each in 1 2 3 4; do line & done
        wait)sh";

    // A GTK 4 window titled by its first argument, whose content asks for the size its second names. A line
    // "W H" on its standard input has it grow to at least that size by itself, as a window whose content
    // grows does, and then take any size again: GTK resizes a window shown only for its content.
    static constexpr const char* gtkWindow = R"(
        imports.gi.versions.Gtk = '4.0';
        const {GLib, Gio, Gtk} = imports.gi;
        const [title, size] = ARGV;
        Gtk.init();
        const text = new Gtk.TextView();
        const asked = size.split('x').map(Number);
        text.set_size_request(...asked);
        const window = new Gtk.Window({title, child: text});
        const loop = new GLib.MainLoop(null, false);
        window.connect('close-request', () => loop.quit());
        window.present();
        const grow = (width, height) => {
            const surface = window.get_surface();
            const laidOut = surface.connect('layout', (_, w, h) => {
                if (w < width || h < height)
                    return;
                surface.disconnect(laidOut);
                text.set_size_request(...asked);
            });
            text.set_size_request(width, height);
        };
        const input = new Gio.DataInputStream({base_stream: new Gio.UnixInputStream({fd: 0, close_fd: false})});
        const listen = () => input.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
            const [line] = stream.read_line_finish_utf8(result);
            if (line === null)
                return;
            grow(...line.split(' ').map(Number));
            listen();
        });
        listen();
        loop.run();)";

    // Tells the whole text of its field, quoted, on a line of its own after each change.
    static constexpr const char* typingWindow = R"(
        imports.gi.versions.Gtk = '4.0';
        const {GLib, Gtk} = imports.gi;
        const [title] = ARGV;
        Gtk.init();
        const text = new Gtk.TextView();
        text.set_size_request(200, 120);
        text.buffer.connect('changed', buffer => print(JSON.stringify(buffer.text)));
        const window = new Gtk.Window({title, child: text});
        const loop = new GLib.MainLoop(null, false);
        window.connect('close-request', () => loop.quit());
        window.present();
        loop.run();)";

    // Where zenity's windows are dialogs and GJS is at hand.
    static bool windowsFromGjs() {
        static const bool fromGjs = [] {
            QProcess zenity;
            zenity.start("zenity", {"--version"});
            zenity.waitForFinished();
            return zenity.readAllStandardOutput().split('.').front().toInt() >= 4 &&
                   !QStandardPaths::findExecutable("gjs").isEmpty();
        }();
        return fromGjs;
    }

    // By process id, as it was started.
    std::map<qint64, std::unique_ptr<QProcess>> clients_;
    // What each typing window told so far.
    std::map<qint64, QByteArray> said_;
};

} // namespace quillmere
