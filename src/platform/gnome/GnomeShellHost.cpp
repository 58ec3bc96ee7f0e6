/*
 * Asks GNOME Shell over D-Bus how Quillmere's extension stands and turns the answer into a reason
 * it does not run. Loading first writes the run file so the extension can find this process, and
 * then queries GetExtensionInfo. watchRemoval sends each later state signal through the same read
 * and notRunning steps. describe gathers the installed, current and enabled facts for the setup
 * checks.
 */
#include "platform/gnome/GnomeShellHost.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gio/gio.h>

namespace quillmere {

namespace {

// ExtensionState's ENABLED on GNOME 43 and 44, ACTIVE from 45: the same number.
constexpr int runningState = 1;
// ExtensionState's OUT_OF_DATE: its metadata does not name the shell's version, which the shell then refuses
// to run.
constexpr int refusedVersionState = 4;

} // namespace

std::optional<GnomeShellHost::ShellInfo> GnomeShellHost::shellInfo() const {
    auto call = QDBusMessage::createMethodCall(service, "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                               "GetExtensionInfo");
    call << QString::fromUtf8(GnomeExtensionFiles::uuid.data(), GnomeExtensionFiles::uuid.size());
    // The call blocks for up to callTimeoutMilliseconds. An error reply, a timeout and an answer
    // with no arguments all count as the shell not knowing the extension.
    const QDBusMessage reply = connection_.call(call, QDBus::Block, callTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().first());
    // An empty map counts as unknown rather than being read as state 0.
    if (info.isEmpty())
        return std::nullopt;
    return read(info);
}

GnomeShellHost::ShellInfo GnomeShellHost::read(const QVariantMap& info) {
    const auto value = [&](const char* key) {
        const QVariant found = info.value(key);
        return found.canConvert<QDBusVariant>() ? found.value<QDBusVariant>().variant() : found;
    };
    return ShellInfo{.state = static_cast<int>(value("state").toDouble()),
                     .error = value("error").toString().toStdString()};
}

std::optional<std::string> GnomeShellHost::notRunning(const ShellInfo& info) {
    // An out-of-date state with no error text gets its own message. With error text it falls
    // through, and since 4 is not the running state, the shell's error is reported.
    if (info.state == refusedVersionState && info.error.empty())
        return "Quillmere's extension is not made for this version of GNOME Shell";
    if (info.state != runningState)
        return info.error.empty() ? "Quillmere's extension is not turned on in GNOME Shell"
                                  : "Quillmere's extension failed in GNOME Shell: " + info.error;
    return std::nullopt;
}

std::optional<std::string> GnomeShellHost::load(const Bridge::Introduction& introduction) {
    // The run file is written before the shell is asked, so a running extension can find this
    // Quillmere even when the check below reports a problem.
    if (const auto problem = runFile_.write(introduction))
        return "the extension cannot be told where Quillmere is: " + *problem;
    const auto info = shellInfo();
    if (!info)
        return "GNOME Shell does not know Quillmere's extension";
    return notRunning(*info);
}

bool GnomeShellHost::watchRemoval(Removed removed) {
    stateWatcher_ = std::make_unique<GnomeExtensionStateWatcher>(
        connection_, QString::fromUtf8(GnomeExtensionFiles::uuid.data(), GnomeExtensionFiles::uuid.size()),
        [removed = std::move(removed)](const QVariantMap& info) {
            // Only states other than running are passed on, so a report that the extension runs
            // again is ignored here.
            if (const auto why = notRunning(read(info)))
                removed(*why);
        });
    // Returns whether the bus took the subscription. The watcher lives until this host goes or the
    // next watchRemoval replaces it.
    return stateWatcher_->watching();
}

std::string GnomeShellHost::version(const std::string& api) const {
    constexpr std::string_view prefix = "gnome-shell ";
    // Example: "gnome-shell 43.9" becomes "GNOME Shell 43.9". Any other text is returned as it
    // came.
    return api.starts_with(prefix) ? "GNOME Shell " + api.substr(prefix.size()) : api;
}

void GnomeShellHost::describe(BridgeFacts& facts) const {
    const auto info = shellInfo();
    facts.extension = ExtensionFacts{
        .uuid = std::string(GnomeExtensionFiles::uuid),
        .installed = files_.isInstalled(),
        .current = shellMajor_ && files_.isCurrent(*shellMajor_),
        .enabled = gnomeExtensionEnabled(GnomeExtensionFiles::uuid),
        .seenByShell = info.has_value(),
        .error = info ? info->error : "",
        .installCommand = "quillmere --install-gnome-extension",
        .enableCommand = GnomeExtensionFiles::enableCommand(),
    };
}

bool gnomeExtensionEnabled(std::string_view uuid) {
    // If the org.gnome.shell schema is not installed, the extension counts as not enabled.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.shell", TRUE) : nullptr;
    if (!schema)
        return false;
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    bool enabled = !g_settings_get_boolean(settings, "disable-user-extensions");
    gchar** listed = g_settings_get_strv(settings, "enabled-extensions");
    bool found = false;
    // A null list leaves found false.
    for (gchar** name = listed; name && *name; ++name)
        found = found || uuid == *name;
    g_strfreev(listed);
    g_object_unref(settings);
    g_settings_schema_unref(schema);
    // Both conditions must hold: the uuid is listed, and user extensions are not switched off as a
    // whole.
    return enabled && found;
}

} // namespace quillmere
