/* Storms of windows on a real X11 session, and what they cost the application (its process id PID), as another
 * client sees it. The application is idle once its utime+stime, counted in clock ticks, stayed the same for
 * IDLE_MS (an idle application wakes about once a second for a millisecond, which seldom adds a tick); its
 * processor time is the same sum read to the nanosecond from its processor-time clock.
 *   storm idle PID IDLE_MS           returns once the application is idle
 *   storm send SOCKET TEXT PERIOD_MS WHILE  sends TEXT to the command socket every PERIOD_MS while the process
 *                                    WHILE runs, one datagram as `quillmere TEXT` sends it, and prints the
 *                                    wall-clock time of each one sent (seconds since the epoch): the start of a
 *                                    command line, 15 ms or more on a busy machine, would hide the application's
 *                                    part of the delay
 *   storm churn SECONDS KEEP PID     keeps KEEP normal windows open for SECONDS, destroying the oldest and making
 *                                    one more at each step once the window manager mapped the one before, so
 *                                    that each is really opened and the requests never run ahead of it; then
 *                                    destroys the rest
 *   storm burst N QUIET_MS PID IDLE_MS  once the application is idle, makes and maps N normal windows at once:
 *                                    the time to the first ConfigureNotify of any of them that QUIET_MS without
 *                                    one followed and to the last one before the application is idle, and its
 *                                    processor time until then; then destroys them all at once: the processor
 *                                    time until idle again
 * Churn and burst print their figures, one line for each storm. */
#define _GNU_SOURCE
#include "atoms.h"
#include "samples.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

static const long long pollNs = 10000000LL;
static const long long mapWaitNs = 1000000000LL;
static const long long deadlineNs = 120000000000LL;
/* A size no tile comes to by chance: a window that still has it was never laid out. */
static const uint16_t madeWidth = 301, madeHeight = 199;

static xcb_connection_t* connection;
static xcb_screen_t* screen;
static xcb_atom_t protocols, deleteWindow, netWmName, utf8, windowType, normalType, netWmPid;

static void connectToServer(void) {
    int number = 0;
    connection = xcb_connect(NULL, &number);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "storm: no X server\n");
        exit(1);
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; number > 0; --number)
        xcb_screen_next(&screens);
    screen = screens.data;
    protocols = intern(connection, "WM_PROTOCOLS");
    deleteWindow = intern(connection, "WM_DELETE_WINDOW");
    netWmName = intern(connection, "_NET_WM_NAME");
    utf8 = intern(connection, "UTF8_STRING");
    windowType = intern(connection, "_NET_WM_WINDOW_TYPE");
    normalType = intern(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    netWmPid = intern(connection, "_NET_WM_PID");
}

/* A normal top-level window named as an ordinary application names it; mapped, not waited for. */
static xcb_window_t openWindow(void) {
    static const char title[] = "Storm", classes[] = "storm\0Storm";
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, madeWidth, madeHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const uint32_t processId = (uint32_t)getpid();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, sizeof title - 1, title);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof classes, classes);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                        &deleteWindow);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, windowType, XCB_ATOM_ATOM, 32, 1,
                        &normalType);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmPid, XCB_ATOM_CARDINAL, 32, 1,
                        &processId);
    xcb_map_window(connection, window);
    return window;
}

/* The process's utime+stime in clock ticks, as /proc tells it. */
static long long processorTicks(pid_t pid) {
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    size_t length = file ? fread(text, 1, sizeof text - 1, file) : 0;
    if (file)
        fclose(file);
    text[length] = 0;
    /* The name in parentheses may hold spaces; utime and stime are the 12th and 13th fields after it. */
    char* after = strrchr(text, ')');
    unsigned long long utime, stime;
    if (!after || sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) {
        fprintf(stderr, "storm: process %d is gone\n", (int)pid);
        exit(1);
    }
    return (long long)(utime + stime);
}

/* The same sum to the nanosecond, threads that ended included. */
static long long processorNs(pid_t pid) {
    clockid_t clock;
    struct timespec used;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        fprintf(stderr, "storm: process %d is gone\n", (int)pid);
        exit(1);
    }
    return used.tv_sec * 1000000000LL + used.tv_nsec;
}

/* How long the process's main thread ran and waited for a processor while it could run, to the nanosecond. */
static void mainThreadNs(pid_t pid, long long* ran, long long* waited) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/schedstat", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file || fscanf(file, "%lld %lld", ran, waited) != 2) {
        fprintf(stderr, "storm: process %d is gone\n", (int)pid);
        exit(1);
    }
    fclose(file);
}

typedef struct {
    long long lastConfigured; /* 0 while none came */
    int mapped;
    xcb_window_t lastMapped;
} Seen;

/* Reads every event that has come. */
static void readEvents(Seen* seen) {
    xcb_generic_event_t* event;
    while ((event = xcb_poll_for_event(connection))) {
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_CONFIGURE_NOTIFY)
            seen->lastConfigured = nowNs();
        else if (kind == XCB_MAP_NOTIFY) {
            ++seen->mapped;
            seen->lastMapped = ((xcb_map_notify_event_t*)event)->window;
        }
        free(event);
    }
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "storm: the X connection was lost\n");
        exit(1);
    }
}

/* Waits up to `ns` for an event, or just that long when not connected. */
static void waitFor(long long ns) {
    struct pollfd readable = {connection ? xcb_get_file_descriptor(connection) : -1, POLLIN, 0};
    poll(&readable, 1, (int)(ns / 1000000) + 1);
}

/* When the process was last busy (its ticks last grew; the start when they never did), found once they stayed
 * the same for `idleNs`, reading events meanwhile. */
static long long untilIdle(pid_t pid, long long idleNs, Seen* seen) {
    const long long begun = nowNs();
    long long lastBusy = begun, ticks = processorTicks(pid);
    for (;;) {
        if (seen)
            readEvents(seen);
        const long long now = nowNs(), ticksNow = processorTicks(pid);
        if (ticksNow != ticks)
            lastBusy = now, ticks = ticksNow;
        else if (now - lastBusy >= idleNs)
            return lastBusy;
        if (now - begun > deadlineNs) {
            fprintf(stderr, "storm: the application was still busy after %lld s\n", deadlineNs / 1000000000LL);
            exit(1);
        }
        waitFor(pollNs);
    }
}

static int sendCommands(const char* path, const char* text, long long periodNs, pid_t whilePid) {
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const int socketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int failed = 0, lastError = 0;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (kill(whilePid, 0) == 0) {
        struct timespec sent;
        clock_gettime(CLOCK_REALTIME, &sent);
        if (sendto(socketFd, text, strlen(text), 0, (struct sockaddr*)&address, sizeof address) < 0)
            ++failed, lastError = errno;
        else
            printf("%lld.%06ld\n", (long long)sent.tv_sec, sent.tv_nsec / 1000);
        next.tv_nsec += periodNs % 1000000000LL;
        next.tv_sec += periodNs / 1000000000LL + next.tv_nsec / 1000000000L;
        next.tv_nsec %= 1000000000L;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
    if (failed)
        fprintf(stderr, "storm: %d commands were not sent: %s\n", failed, strerror(lastError));
    return 0;
}

static int churn(double seconds, int keep, pid_t pid) {
    xcb_window_t* ring = calloc(keep, sizeof *ring);
    Seen seen = {0, 0, XCB_NONE};
    long long ranBefore, waitedBefore;
    mainThreadNs(pid, &ranBefore, &waitedBefore);
    const long long processorBefore = processorNs(pid), begun = nowNs(), end = begun + (long long)(seconds * 1e9);
    long long made = 0;
    int unmapped = 0;
    for (; nowNs() < end; ++made) {
        xcb_window_t* slot = &ring[made % keep];
        if (*slot)
            xcb_destroy_window(connection, *slot);
        *slot = openWindow();
        xcb_flush(connection);
        const long long given = nowNs() + mapWaitNs;
        for (readEvents(&seen); seen.lastMapped != *slot; readEvents(&seen)) {
            if (nowNs() >= given) {
                ++unmapped;
                break;
            }
            waitFor(pollNs);
        }
    }
    const long long ended = nowNs(), processor = processorNs(pid);
    long long ran, waited;
    mainThreadNs(pid, &ran, &waited);
    for (int i = 0; i < keep; ++i)
        if (ring[i])
            xcb_destroy_window(connection, ring[i]);
    xcb_flush(connection);
    printf("%lld windows opened and closed in %.1f s (%.0f a second, %d not mapped within %lld ms);"
           " the application's processor time %.0f ms, its main thread ran %.0f ms and waited %.0f ms for a"
           " processor\n",
           made, (ended - begun) / 1e9, made / ((ended - begun) / 1e9), unmapped, mapWaitNs / 1000000,
           (processor - processorBefore) / 1e6, (ran - ranBefore) / 1e6, (waited - waitedBefore) / 1e6);
    free(ring);
    return 0;
}

typedef struct {
    int tiles;     /* distinct frames among the windows */
    int stray;     /* windows that overlap another one without sharing its frame: no tile holds them */
    int unsized;   /* windows that still have the size they were made with */
} Tiling;

static int sameFrame(xcb_rectangle_t a, xcb_rectangle_t b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

/* Where the windows are: windows stacked in one tile, as tabs, share its frame exactly. */
static Tiling tiling(const xcb_window_t* windows, int count) {
    xcb_rectangle_t* frames = calloc(count, sizeof *frames);
    Tiling found = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        xcb_get_geometry_reply_t* size =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windows[i]), NULL);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, windows[i], screen->root, 0, 0), NULL);
        if (size && at)
            frames[i] = (xcb_rectangle_t){at->dst_x, at->dst_y, size->width, size->height};
        if (size && size->width == madeWidth && size->height == madeHeight)
            ++found.unsized;
        free(size);
        free(at);
    }
    for (int i = 0; i < count; ++i) {
        int first = 1, stray = 0;
        for (int j = 0; j < count; ++j) {
            const xcb_rectangle_t a = frames[i], b = frames[j];
            if (j < i && sameFrame(a, b))
                first = 0;
            if (!sameFrame(a, b) && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                b.y < a.y + a.height)
                stray = 1;
        }
        found.tiles += first;
        found.stray += stray;
    }
    free(frames);
    return found;
}

static int burst(int count, long long quietNs, pid_t pid, long long idleNs) {
    xcb_window_t* windows = calloc(count, sizeof *windows);
    untilIdle(pid, idleNs, NULL);
    Seen seen = {0, 0, XCB_NONE};
    const long long processorBefore = processorNs(pid), begun = nowNs();
    for (int i = 0; i < count; ++i)
        windows[i] = openWindow();
    xcb_flush(connection);
    long long firstRest = 0;
    for (;;) {
        readEvents(&seen);
        const long long now = nowNs();
        if (seen.lastConfigured && now - seen.lastConfigured >= quietNs) {
            firstRest = seen.lastConfigured;
            break;
        }
        if (now - begun > deadlineNs) {
            fprintf(stderr, "storm: no window of %d was configured\n", count);
            return 1;
        }
        waitFor(seen.lastConfigured ? seen.lastConfigured + quietNs - now : pollNs);
    }
    const long long openedBusy = untilIdle(pid, idleNs, &seen), processorOpen = processorNs(pid);
    const Tiling placed = tiling(windows, count);
    printf("  opened: last ConfigureNotify %.0f ms after the map (the first %lld ms without one began at %.0f ms);"
           " processor time %.0f ms until idle, busy until %.0f ms after the map; %d of %d mapped, in %d tiles,"
           " %d overlap another outside its tile, %d never resized\n",
           (seen.lastConfigured - begun) / 1e6, quietNs / 1000000, (firstRest - begun) / 1e6,
           (processorOpen - processorBefore) / 1e6, (openedBusy - begun) / 1e6, seen.mapped, count, placed.tiles,
           placed.stray, placed.unsized);

    const long long closing = nowNs();
    for (int i = 0; i < count; ++i)
        xcb_destroy_window(connection, windows[i]);
    xcb_flush(connection);
    const long long closedBusy = untilIdle(pid, idleNs, NULL);
    printf("  closed: processor time %.0f ms until idle, busy until %.0f ms after the destroy\n",
           (processorNs(pid) - processorOpen) / 1e6, (closedBusy - closing) / 1e6);
    free(windows);
    return 0;
}

int main(int argc, char** argv) {
    const int churning = argc == 5 && strcmp(argv[1], "churn") == 0,
              bursting = argc == 6 && strcmp(argv[1], "burst") == 0,
              waiting = argc == 4 && strcmp(argv[1], "idle") == 0,
              sending = argc == 6 && strcmp(argv[1], "send") == 0;
    if (!churning && !bursting && !waiting && !sending) {
        fprintf(stderr, "usage: see the top of storm.c\n");
        return 2;
    }
    if (waiting) {
        untilIdle((pid_t)atoi(argv[2]), atoll(argv[3]) * 1000000LL, NULL);
        return 0;
    }
    if (sending)
        return sendCommands(argv[2], argv[3], atoll(argv[4]) * 1000000LL, (pid_t)atoi(argv[5]));
    connectToServer();
    if (churning)
        return churn(atof(argv[2]), atoi(argv[3]), (pid_t)atoi(argv[4]));
    return burst(atoi(argv[2]), atoll(argv[3]) * 1000000LL, (pid_t)atoi(argv[4]), atoll(argv[5]) * 1000000LL);
}
