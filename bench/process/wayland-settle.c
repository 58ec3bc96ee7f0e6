/* How long the windows of a Wayland session take to come to rest after a command, as the compositor itself
 * has them.
 *   wayland-settle N QUIET_MS WATCHER COUNT PROGRAM A B   median time from starting PROGRAM with the words of
 *                                                         A (then B, in turn) to the last frame change of a
 *                                                         watched window, over N runs
 * WATCHER watches inside the compositor for the runs: a script loaded into KWin, or `gnome-shell` for the
 * bench's extension installed into GNOME Shell. It makes the window at the top left active, tells Ready with
 * the windows it watches, and then Moved with the compositor's clock, in milliseconds, on every frame change
 * of one. It is started again until it watches COUNT windows, which are then left to come to rest for a few
 * seconds. The median count of frame changes a run is printed beside the times, to show the command moved
 * windows. A run ends once nothing moved for QUIET_MS; the next one starts only when the windows were at rest
 * that long. */
#define _GNU_SOURCE
#include "samples.h"

#include <gio/gio.h>
#include <stdatomic.h>
#include <sys/wait.h>
#include <unistd.h>

static const char* const service = "com.brenvald.QuillmereBench";
static const long long noActivityNs = 5000000000LL;

/* What the watcher told last, written by GDBus's own thread. */
static atomic_llong movedAtNs;  /* the compositor's clock (real time) at the last frame change */
static atomic_llong heardAtNs;  /* our monotonic clock when it was told */
static atomic_int watched = -1; /* the windows the watcher took in, once it is ready */
static atomic_int changes;      /* frame changes told so far */

static long long realNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* The watcher's calls are answered here, before any object would see them: they need no interface of ours. */
static GDBusMessage* told(GDBusConnection* bus, GDBusMessage* message, gboolean incoming, gpointer unused) {
    (void)unused;
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
        g_strcmp0(g_dbus_message_get_path(message), "/Watch") != 0)
        return message;
    const char* member = g_dbus_message_get_member(message);
    GVariant* body = g_dbus_message_get_body(message);
    const char* value = "";
    if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(s)")))
        g_variant_get(body, "(&s)", &value);
    if (g_strcmp0(member, "Moved") == 0) {
        long long at = (long long)(g_ascii_strtod(value, NULL) * 1e6);
        if (at > atomic_load(&movedAtNs))
            atomic_store(&movedAtNs, at);
        atomic_store(&heardAtNs, nowNs());
        atomic_fetch_add(&changes, 1);
    } else if (g_strcmp0(member, "Ready") == 0) {
        atomic_store(&watched, atoi(value));
    }
    GDBusMessage* reply = g_dbus_message_new_method_reply(message);
    g_dbus_connection_send_message(bus, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, NULL, NULL);
    g_object_unref(reply);
    g_object_unref(message);
    return NULL;
}

static void call(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                 const char* method, GVariant* arguments) {
    GError* error = NULL;
    GVariant* answer = g_dbus_connection_call_sync(bus, name, path, interface, method, arguments, NULL,
                                                   G_DBUS_CALL_FLAGS_NONE, 10000, NULL, &error);
    if (!answer) {
        fprintf(stderr, "wayland-settle: %s %s: %s\n", name, method, error->message);
        exit(1);
    }
    g_variant_unref(answer);
}

static const char* const gnomeWatcher = "com.brenvald.QuillmereBench.Watcher";

static void scripting(GDBusConnection* bus, const char* method, GVariant* arguments) {
    call(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method, arguments);
}

static int inGnomeShell(const char* watcher) {
    return strcmp(watcher, "gnome-shell") == 0;
}

/* The name KWin has the watcher under: new each time, as it keeps an unloaded script's name for a while. */
static char loaded[64];

static void unwatch(GDBusConnection* bus, const char* watcher) {
    if (inGnomeShell(watcher))
        call(bus, gnomeWatcher, "/Watcher", gnomeWatcher, "Unwatch", NULL);
    else if (*loaded)
        scripting(bus, "unloadScript", g_variant_new("(s)", loaded));
}

/* Starts the watcher anew, in place of the one before; `n` counts the starts. */
static void watch(GDBusConnection* bus, const char* watcher, int n) {
    if (inGnomeShell(watcher)) {
        call(bus, gnomeWatcher, "/Watcher", gnomeWatcher, "Watch", NULL);
        return;
    }
    unwatch(bus, watcher);
    snprintf(loaded, sizeof loaded, "quillmere-bench-watch-%d-%d", (int)getpid(), n);
    scripting(bus, "loadScript", g_variant_new("(ss)", watcher, loaded));
    scripting(bus, "start", NULL);
}

/* Starts the watcher anew and waits for it to tell the windows it watches, which it returns (-1 for none). */
static int watchAnew(GDBusConnection* bus, const char* watcher, int n) {
    atomic_store(&watched, -1);
    watch(bus, watcher, n);
    long long deadline = nowNs() + noActivityNs;
    while (atomic_load(&watched) < 0 && nowNs() < deadline)
        usleep(1000);
    return atomic_load(&watched);
}

/* Waits until nothing moved for `quietNs` (as heard), up to `deadline`; returns the compositor's time of the
 * last frame change heard after `since` (real time), or -1 when the deadline passed with none. */
static long long restAfter(long long sinceReal, long long quietNs, long long deadline) {
    for (;;) {
        long long moved = atomic_load(&movedAtNs), heard = atomic_load(&heardAtNs), now = nowNs();
        int fresh = moved >= sinceReal;
        if (fresh && now - heard >= quietNs)
            return moved;
        if (!fresh && now >= deadline)
            return -1;
        usleep(1000);
    }
}

int main(int argc, char** argv) {
    if (argc != 8) {
        fprintf(stderr, "usage: see the top of wayland-settle.c\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    long long quietNs = atoll(argv[2]) * 1000000LL;
    GError* error = NULL;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (!bus) {
        fprintf(stderr, "wayland-settle: no session bus: %s\n", error->message);
        return 1;
    }
    g_dbus_connection_add_filter(bus, told, NULL, NULL);
    GVariant* owned = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", service, 4 /* do not queue */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, NULL, &error);
    guint32 result = 0;
    if (owned)
        g_variant_get(owned, "(u)", &result);
    if (result != 1) {
        fprintf(stderr, "wayland-settle: the name %s is taken\n", service);
        return 1;
    }
    int count = atoi(argv[4]), loads = 0;
    while (watchAnew(bus, argv[3], loads++) < count) {
        if (loads == 120) {
            fprintf(stderr, "wayland-settle: the watcher found %d windows of %d\n", atomic_load(&watched),
                    count);
            return 1;
        }
        sleep(1);
    }
    atomic_store(&heardAtNs, nowNs());
    restAfter(0, 3000000000LL, 0);
    /* Started before Quillmere tiled them, it may have taken any window for the one at the top left. */
    watchAnew(bus, argv[3], loads);
    atomic_store(&heardAtNs, nowNs());
    restAfter(0, 1000000000LL, 0);
    long long* samples = calloc(runs, sizeof *samples);
    long long* changed = calloc(runs, sizeof *changed);
    for (int i = 0; i < runs; ++i) {
        restAfter(0, quietNs, nowNs() + quietNs);
        int before = atomic_load(&changes);
        long long begun = realNs();
        pid_t sender = startCommand(argv[5], argv[6 + i % 2]);
        long long last = restAfter(begun, quietNs, nowNs() + noActivityNs);
        waitpid(sender, NULL, 0);
        if (last < 0) {
            fprintf(stderr, "wayland-settle: no window moved after \"%s\"\n", argv[6 + i % 2]);
            return 1;
        }
        samples[i] = last - begun;
        changed[i] = atomic_load(&changes) - before;
    }
    unwatch(bus, argv[3]);
    qsort(changed, runs, sizeof *changed, compare);
    printf("(%d windows, %lld frame changes a run) ", atomic_load(&watched), changed[runs / 2]);
    report(samples, runs);
    return 0;
}
