// What admitting only the compositor's process costs a call to the bridge's service, on a private bus with
// the benchmark's process serving the display. The first call of a connection asks the bus for its process
// and checks that process against the display's socket; later calls of it find the answer kept under its
// unique name. The whole call of a known connection is measured beside it, for scale.

#include "platform/MainQueue.h"
#include "platform/bridge/BridgeProof.h"
#include "platform/bridge/BridgeService.h"
#include "platform/bridge/CompositorProcess.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/bridge/RandomHex.h"
#include "platform/qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quillmere {
namespace {

// A session bus of the benchmark's own and a Wayland display socket it listens on itself, so that its own
// connections are the compositor's; a thread takes the connections the check makes, as a compositor does.
class Session {
  public:
    Session() {
        char folder[] = "/tmp/quillmere-bench-XXXXXX";
        folder_ = ::mkdtemp(folder);
        const std::string display = folder_ + "/wayland-0";
        ::setenv("WAYLAND_DISPLAY", display.c_str(), 1);
        sockaddr_un name{.sun_family = AF_UNIX, .sun_path = {}};
        std::strncpy(name.sun_path, display.c_str(), sizeof name.sun_path - 1);
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&name), sizeof name);
        ::listen(socket_, 16);
        taker_ = std::thread([this] {
            for (int taken; (taken = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                ::close(taken);
        });
    }
    ~Session() {
        ::shutdown(socket_, SHUT_RDWR);
        taker_.join();
        ::close(socket_);
        std::filesystem::remove_all(folder_);
    }

    QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(bus_.address(), name);
    }

  private:
    PrivateBus bus_;
    std::string folder_;
    int socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    std::thread taker_;
};

Session& session() {
    static Session made;
    return made;
}

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The answer of a call, the service answering on this thread's event loop.
QDBusMessage answered(const QDBusConnection& from, const QString& method, const QStringList& arguments) {
    auto message = QDBusMessage::createMethodCall(text(bridge::serviceName), text(bridge::objectPath),
                                                  text(bridge::interfaceName), method);
    for (const QString& argument : arguments)
        message << argument;
    QDBusPendingCall call = from.asyncCall(message);
    while (!call.isFinished())
        QCoreApplication::processEvents();
    return call.reply();
}

const QString token(64, 'a');
const QString emptySnapshot =
    R"({"windows":[],"activeWindow":null,"desktops":[{"id":"1","name":""}],"currentDesktop":"1",)"
    R"("outputs":[],"pointer":{"x":0,"y":0}})";

// The texts of a Hello with a fresh nonce and its proof under `shown`.
QStringList greeting(const QString& shown) {
    const std::string nonce = randomHex(bridge::nonceBytes);
    return {QString::fromUtf8(bridge::protocolVersion.data()), "6", emptySnapshot,
            QString::fromStdString(nonce),
            QString::fromStdString(BridgeProof::hello(shown.toStdString(), nonce))};
}

// A whole Events call of the compositor's connection, its process known since its Hello, its seal made and
// checked.
void knownCompositorCall(benchmark::State& state) {
    QtMainQueue queue;
    BridgeService service(queue, {}, {}, {.token = token.toStdString()});
    service.serve(session().connect("served"));
    const QDBusConnection compositor = session().connect("compositor");
    const QDBusMessage hello = answered(compositor, "Hello", greeting(token));
    const std::string answer = hello.arguments().value(0).toString().toStdString();
    const std::string id = answer.substr(answer.find("\"session\":\"") + 11, 32);
    std::uint64_t call = 0;
    for (auto _ : state) {
        const QString seal =
            QString::fromStdString(BridgeProof::seal(token.toStdString(), "Events", id, ++call));
        benchmark::DoNotOptimize(answered(compositor, "Events", {QString::fromStdString(id), "[]", seal}));
    }
    QDBusConnection::disconnectFromBus("compositor");
    QDBusConnection::disconnectFromBus("served");
}
BENCHMARK(knownCompositorCall)->Unit(benchmark::kMicrosecond);

// A whole Hello of the compositor's connection, with a proof of this run's token (`0`: a new session each
// time) or another's (`1`: refused after the proof is compared, nothing read).
void helloOfTheCompositor(benchmark::State& state) {
    QtMainQueue queue;
    BridgeService service(queue, {}, {}, {.token = token.toStdString()});
    service.serve(session().connect("served"));
    const QDBusConnection compositor = session().connect("compositor");
    const QString shown = state.range(0) == 0 ? token : QString(64, 'b');
    for (auto _ : state)
        benchmark::DoNotOptimize(answered(compositor, "Hello", greeting(shown)));
    QDBusConnection::disconnectFromBus("compositor");
    QDBusConnection::disconnectFromBus("served");
}
BENCHMARK(helloOfTheCompositor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One HMAC-SHA256 of Quillmere's, as a Hello's proof or a call's seal is checked: over the text of a seal.
void proofOfTheToken(benchmark::State& state) {
    const std::string session = randomHex(bridge::sessionIdBytes);
    std::uint64_t call = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BridgeProof::seal(token.toStdString(), "Events", session, ++call));
}
BENCHMARK(proofOfTheToken)->Unit(benchmark::kMicrosecond);

// What the first call of a connection costs more: the bus asked for its process, in a call that blocks.
void processOfANewConnection(benchmark::State& state) {
    const QDBusConnection asking = session().connect("asking");
    const QString caller = session().connect("caller").baseService();
    for (auto _ : state) {
        auto ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetConnectionUnixProcessID");
        ask << caller;
        benchmark::DoNotOptimize(asking.call(ask, QDBus::Block));
    }
    QDBusConnection::disconnectFromBus("caller");
    QDBusConnection::disconnectFromBus("asking");
}
BENCHMARK(processOfANewConnection)->Unit(benchmark::kMicrosecond);

// And that process checked: a connection to the display's socket and its peer's credentials, for the
// compositor itself (`0`) and for another process, which /proc is read for too (`1`).
void compositorProcessCheck(benchmark::State& state) {
    session();
    const std::int32_t pid = state.range(0) == 0 ? ::getpid() : ::getppid();
    for (auto _ : state)
        benchmark::DoNotOptimize(isCompositorProcess(pid, SocketHolder::compositorOrItsWrapper));
}
BENCHMARK(compositorProcessCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillmere

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
