/*
 * Talks to KWin over the session bus: blocking calls load, start and unload the bridge script
 * under its plugin name, and calls that do not wait ask whether it is still loaded, whether KWin
 * answers, and whether a shortcut has keys. load needs KWin on the bus, takes out a leftover
 * script, writes a copy with this run's connection and token put first, then loads and starts it.
 * copy_ holds that copy's path until heard removes it.
 */
#include "platform/kwin/KWinScripting.h"

#include "platform/AtomicWrite.h"
#include "platform/ReadFile.h"
#include "platform/bridge/BridgeProtocol.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>

namespace quillmere {

namespace {

// Every scripting call names the script by this plugin name, so loading, asking and unloading all
// find the same one.
const QString pluginName = QString::fromUtf8(bridge::pluginName.data(), bridge::pluginName.size());

QDBusMessage call(const QDBusConnection& connection, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    auto message = QDBusMessage::createMethodCall(KWinScripting::service, path, interface, method);
    message.setArguments(arguments);
    // Waits at most callTimeoutMilliseconds; a timeout or failure comes back as an error reply,
    // which callers check by its type.
    return connection.call(message, QDBus::Block, KWinScripting::callTimeoutMilliseconds);
}

QDBusMessage scripting(const QDBusConnection& connection, const QString& method,
                       const QVariantList& arguments) {
    return call(connection, "/Scripting", "org.kde.kwin.Scripting", method, arguments);
}

std::string why(const QDBusMessage& reply) {
    return reply.errorMessage().isEmpty() ? reply.errorName().toStdString()
                                          : reply.errorMessage().toStdString();
}

} // namespace

bool KWinScripting::kwinAnswers() const {
    const auto* bus = connection_.interface();
    // No bus interface counts as KWin absent, and a failed query's value() is false.
    return bus && bus->isServiceRegistered(service).value();
}

void KWinScripting::watchInput(std::function<void(EventType type)> came) {
    // Replaces any earlier watcher; each press that KWin's process tells arrives as one keyDown.
    shortcutPresses_ = std::make_unique<KWinShortcutPresses>(
        connection_, [came = std::move(came)] { came(EventType::keyDown); });
}

bool KWinScripting::watchKeyboardLayout(LayoutChanged changed) {
    layouts_ = std::make_unique<KWinKeyboardLayouts>(connection_, std::move(changed));
    // Always true: where KWin has no keyboard service, the watcher tells an empty layout instead.
    return true;
}

bool KWinScripting::loaded() const {
    const QDBusMessage reply = scripting(connection_, "isScriptLoaded", {pluginName});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

void KWinScripting::unload() {
    scripting(connection_, "unloadScript", {pluginName});
}

void KWinScripting::heard() {
    std::error_code ignored;
    // std::exchange clears copy_ first, so a second call does nothing; a failed removal is ignored
    // and the path is still forgotten.
    if (copy_)
        std::filesystem::remove(*std::exchange(copy_, std::nullopt), ignored);
}

void KWinScripting::askLoaded(std::function<void(const QDBusPendingReply<bool>& reply)> answered) const {
    auto message =
        QDBusMessage::createMethodCall(service, "/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded");
    message << pluginName;
    // The watcher frees itself with deleteLater once finished, so nothing owns it; the reply
    // handed on may be an error.
    auto* asked = new QDBusPendingCallWatcher(connection_.asyncCall(message, callTimeoutMilliseconds));
    QObject::connect(asked, &QDBusPendingCallWatcher::finished,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answered(*finished);
                     });
}

void KWinScripting::checkInside(std::function<void(std::optional<std::string> removed)> answered) {
    askLoaded([answered = std::move(answered)](const QDBusPendingReply<bool>& reply) {
        // Only a clean answer of false means the script was removed; an error, such as a KWin that
        // does not answer, does not count as removal.
        if (!reply.isError() && !reply.value())
            answered("KWin no longer has the bridge's script loaded");
        else
            answered(std::nullopt);
    });
}

// A shortcut is named by its component's and its own unique and friendly names; the unique ones find it.
void KWinScripting::checkShortcut(const BridgeMessages::Shortcut& shortcut,
                                  std::function<void(std::optional<std::string> refused)> answered) {
    auto message = QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/kglobalaccel",
                                                  "org.kde.KGlobalAccel", "shortcut");
    message << QStringList{"kwin", QString::fromStdString(shortcut.name), "KWin",
                           QString::fromStdString(shortcut.title)};
    auto* asked = new QDBusPendingCallWatcher(connection_.asyncCall(message, callTimeoutMilliseconds));
    QObject::connect(asked, &QDBusPendingCallWatcher::finished,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QList<int>> keys = *finished;
                         // Refused only on a clean answer whose keys are all 0, as with [0] or an
                         // empty list; any nonzero key, or an error, lets the shortcut stand.
                         if (!keys.isError() &&
                             std::ranges::all_of(keys.value(), [](int key) { return key == 0; }))
                             answered("KDE Plasma has these keys for another shortcut (System Settings › "
                                      "Shortcuts)");
                         else
                             answered(std::nullopt);
                     });
}

// Asked as a script's state, which KWin's main thread answers: a stopped or hung KWin does not.
void KWinScripting::checkAnswers(std::function<void(bool answers)> answered) {
    askLoaded([answered = std::move(answered)](const QDBusPendingReply<bool>& reply) {
        // Either value counts as answering; only an error, a timeout included, means KWin does
        // not.
        answered(!reply.isError());
    });
}

// Both go into JavaScript strings as they are: a unique name holds only ":", digits and dots, the token
// only hex digits.
Result<std::filesystem::path, std::string>
KWinScripting::writeCopy(const Bridge::Introduction& introduction) {
    if (introduction.connection.empty())
        return std::string("Quillmere has no name on the session bus");
    auto shipped = readFile(file_);
    if (!shipped)
        return "the bridge's script cannot be read: " + shipped.error().description;
    auto folder = folder_.path();
    if (!folder)
        return "no folder for the bridge's script: " + folder.error().description;
    const std::filesystem::path copy = folder.value() / file_.filename();
    // The shipped text follows two lines such as const quillmereConnection = ':1.42'; and the
    // token's line; owner access writes the file with mode 0600, so other users cannot read the
    // token.
    if (const auto problem = writeAtomically(copy,
                                             "const quillmereConnection = '" + introduction.connection +
                                                 "';\nconst quillmereToken = '" + introduction.token +
                                                 "';\n" + shipped.value(),
                                             FileAccess::owner))
        return "the bridge's script cannot be written: " + problem->description;
    // Kept so that heard() removes it once the bridge said Hello.
    copy_ = copy;
    return copy;
}

// Scripting's start runs every loaded script that is not running yet. Running the script through its own
// object is the way left for a KWin without it: that object is /Scripting/ScriptN on KWin 6 and /N on KWin 5,
// where an unloaded script is let go only later and the next one gets its id, so that the old object can
// still stand at the new one's path and take the call.
std::optional<std::string> KWinScripting::load(const Bridge::Introduction& introduction) {
    if (!kwinAnswers())
        return "KWin does not answer on the session bus";
    // A script left under the plugin name by an earlier run is taken out, freeing the name for
    // this load.
    if (loaded())
        unload();
    const auto copy = writeCopy(introduction);
    if (!copy)
        return copy.error();
    const QDBusMessage loadedAs =
        scripting(connection_, "loadScript", {QString::fromStdString(copy.value().string()), pluginName});
    if (loadedAs.type() != QDBusMessage::ReplyMessage)
        return "KWin did not load the bridge: " + why(loadedAs);
    // loadScript answers the new id; a missing argument reads as 0, and a negative id means KWin
    // refused the file.
    const int id = loadedAs.arguments().value(0).toInt();
    if (id < 0)
        return "KWin did not load the bridge from " + copy.value().string();
    // When this general start succeeds, the per-object run below is never tried.
    QDBusMessage ran = scripting(connection_, "start", {});
    if (ran.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    // For id 3 this tries /Scripting/Script3, then /3; the first that answers ends the load.
    for (const QString& path : {"/Scripting/Script" + QString::number(id), "/" + QString::number(id)}) {
        ran = call(connection_, path, "org.kde.kwin.Script", "run");
        if (ran.type() == QDBusMessage::ReplyMessage)
            return std::nullopt;
    }
    // Loaded but never started: the script is taken out again, and the reason given is that of the
    // last run tried.
    unload();
    return "KWin did not start the bridge: " + why(ran);
}

} // namespace quillmere
