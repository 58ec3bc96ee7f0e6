// Another program of the user's on the session bus, for the stories of what the bridge and Quillmere's
// service must not obey: it may take a name (from its owner, with --replace), call Quillmere's service, say
// as GNOME Shell does that an extension changed state, and wait a while for calls of its own. It says on
// standard output, a line each, its unique name
// ("name :1.7"), whether it got the name ("owns NAME", "refused NAME"), each answer or error of its calls
// ("answer METHOD TEXT", "error METHOD ERROR-NAME"), each call it got ("called METHOD TEXT…"), how many
// large calls went out ("sent COUNT large") and how soon Quillmere answered the Ping after them ("answer Ping
// after MILLISECONDS ms").
//
//   bus-stranger [--address ADDRESS] [--own NAME [--replace]] [--wait SECONDS] [--connections COUNT]
//                [--extension-state UUID STATE] [--call METHOD ARGUMENT...]...
//                [--large MEGABYTES (COUNT | --for SECONDS)]
//
// --large sends calls of the bridge's Events that carry that many megabytes (millions of bytes) and expect
// no answer, COUNT of them or as many as go out in SECONDS, as fast as the bus reads them, as a program that
// floods Quillmere's service; they go out after the other calls, and a Ping of Quillmere's after
// them.
//
// The signal and the calls go out after the name is taken, each call with its string arguments (up to the
// next --call), and the wait follows them. With --connections the calls go out once more from each of that
// many connections of its own besides, each named as it is made and kept through the wait, as a crowd of
// programs that call once.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace {

const QString service = "com.brenvald.Quillmere";
const QString path = "/com/brenvald/Quillmere/Bridge";
const QString interface = "com.brenvald.Quillmere.Bridge1";

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Tells every call it gets and answers none, as a program that only listens.
class Listener final : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        QString said = "called " + message.member();
        for (const QVariant& argument : message.arguments())
            said += " " + argument.toString();
        say(said);
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QString address, owned;
    bool replace = false;
    int waitSeconds = 0;
    int crowd = 0;
    QList<QStringList> calls;
    QString extension;
    double extensionState = 0;
    int largeMegabytes = 0, largeCount = 0, largeSeconds = 0;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        if (argument == "--address" && at + 1 < arguments.size())
            address = arguments[++at];
        else if (argument == "--own" && at + 1 < arguments.size())
            owned = arguments[++at];
        else if (argument == "--replace")
            replace = true;
        else if (argument == "--wait" && at + 1 < arguments.size())
            waitSeconds = arguments[++at].toInt();
        else if (argument == "--connections" && at + 1 < arguments.size())
            crowd = arguments[++at].toInt();
        else if (argument == "--extension-state" && at + 2 < arguments.size()) {
            extension = arguments[++at];
            extensionState = arguments[++at].toDouble();
        } else if (argument == "--large" && at + 2 < arguments.size()) {
            largeMegabytes = arguments[++at].toInt();
            if (arguments[at + 1] == "--for" && at + 2 < arguments.size()) {
                largeSeconds = arguments[at + 2].toInt();
                at += 2;
            } else
                largeCount = arguments[++at].toInt();
        } else if (argument == "--call")
            calls.append(QStringList());
        else if (!calls.isEmpty())
            calls.last().append(argument);
        else
            return 2;
    }
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::sessionBus()
                                            : QDBusConnection::connectToBus(address, "stranger");
    if (!bus.isConnected())
        return 1;
    say("name " + bus.baseService());
    Listener listener;
    bus.registerVirtualObject(path, &listener, QDBusConnection::SubPath);
    if (!owned.isEmpty()) {
        const auto got =
            bus.interface()->registerService(owned,
                                             replace ? QDBusConnectionInterface::ReplaceExistingService
                                                     : QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::AllowReplacement);
        say((got.isValid() && got.value() == QDBusConnectionInterface::ServiceRegistered ? "owns "
                                                                                         : "refused ") +
            owned);
    }
    if (!extension.isEmpty()) {
        auto changed = QDBusMessage::createSignal("/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                                  "ExtensionStateChanged");
        changed << extension
                << QVariant::fromValue(QVariantMap{
                       {"uuid", extension}, {"state", QVariant::fromValue(QDBusVariant(extensionState))}});
        say((bus.send(changed) ? "signalled " : "not signalled ") + extension);
        bus.interface()->call("GetId");
    }
    const auto callFrom = [&](const QDBusConnection& caller) {
        for (const QStringList& call : calls) {
            if (call.isEmpty())
                continue;
            auto message = QDBusMessage::createMethodCall(service, path, interface, call.first());
            for (const QString& argument : call.mid(1))
                message << argument;
            const QDBusMessage reply = caller.call(message, QDBus::Block, 10000);
            if (reply.type() == QDBusMessage::ReplyMessage)
                say("answer " + call.first() + " " + reply.arguments().value(0).toString());
            else
                say("error " + call.first() + " " + reply.errorName());
        }
    };
    callFrom(bus);
    for (int member = 1; member <= crowd; ++member) {
        const QString name = "stranger-" + QString::number(member);
        QDBusConnection other = address.isEmpty()
                                    ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                    : QDBusConnection::connectToBus(address, name);
        if (!other.isConnected())
            return 1;
        say("name " + other.baseService());
        callFrom(other);
    }
    if (largeMegabytes > 0) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, "Events");
        message << QString(largeMegabytes * 1000 * 1000, 'x');
        QElapsedTimer sending;
        sending.start();
        int sent = 0;
        // The bus answers GetId only once it has read what came before: each call goes out once the bus has
        // read the one before the last, so that the next is made while it reads and none pile up here.
        const auto getId = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetId");
        QDBusPendingCall read = bus.asyncCall(getId);
        while (largeSeconds > 0 ? sending.elapsed() < largeSeconds * 1000 : sent < largeCount) {
            if (!bus.send(message))
                return 1;
            read.waitForFinished();
            if (read.isError())
                return 1;
            read = bus.asyncCall(getId);
            ++sent;
        }
        say("sent " + QString::number(sent) + " large");
        // Answered by libdbus as soon as Quillmere's connection has read the calls before it, if it still
        // reads at all.
        const auto ping = QDBusMessage::createMethodCall(service, "/", "org.freedesktop.DBus.Peer", "Ping");
        QElapsedTimer pinging;
        pinging.start();
        const QDBusMessage pong = bus.call(ping, QDBus::Block, 60000);
        say(pong.type() == QDBusMessage::ReplyMessage
                ? "answer Ping after " + QString::number(pinging.elapsed()) + " ms"
                : "error Ping " + pong.errorName());
    }
    if (waitSeconds > 0) {
        QEventLoop waiting;
        QTimer::singleShot(waitSeconds * 1000, &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    return 0;
}
