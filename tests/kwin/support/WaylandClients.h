#pragma once

// The real Wayland clients of a test, each ended with the test: terminals, and GTK windows, which take
// exactly the frame they are given where a terminal rounds it to its cells.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quillmere {

class WaylandClients {
  public:
    WaylandClients() = default;
    ~WaylandClients() {
        for (auto& client : clients_) {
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
        // GTK would start an accessibility bus on the test's session bus.
        environment.insert("NO_AT_BRIDGE", "1");
        client->setProcessEnvironment(environment);
        client->start(program, arguments);
        EXPECT_TRUE(client->waitForStarted()) << program.toStdString() << " did not start";
        clients_.push_back(std::move(client));
        return clients_.back()->processId();
    }

    qint64 openResizable(const QString& title) {
        return open("zenity", {"--text-info", "--title", title, "--filename", "/dev/null"});
    }

  private:
    std::vector<std::unique_ptr<QProcess>> clients_;
};

} // namespace quillmere
