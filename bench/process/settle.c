/* How long the windows of a real X11 session take to come to rest after a command, as another client sees it.
 *   settle N QUIET_MS PROGRAM A B   median time from starting PROGRAM with the words of A (then B, in turn) to
 *                                   the last ConfigureNotify of a managed window, over N runs
 * The windows are those of _NET_CLIENT_LIST when it starts. A run ends once no ConfigureNotify came for
 * QUIET_MS; the next one starts only when the windows were at rest that long. The window at the top left is
 * made active first, so that a command aimed east has a neighbour to act on. */
#define _GNU_SOURCE
#include "samples.h"

#include <poll.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

static const long long noActivityNs = 5000000000LL;

static xcb_connection_t* connection;
static xcb_window_t root;

static xcb_atom_t intern(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name), NULL);
    xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

/* Reads every event that has come and returns the time of the last ConfigureNotify among them; 0 when none. */
static long long configuredNow(void) {
    long long last = 0;
    xcb_generic_event_t* event;
    while ((event = xcb_poll_for_event(connection))) {
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
            last = nowNs();
        free(event);
    }
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "settle: the X connection was lost\n");
        exit(1);
    }
    return last;
}

/* Waits until no ConfigureNotify came for `quietNs`, up to `deadline`; returns the time of the last one seen
 * (or `since` when none came), or -1 when the deadline passed with none at all. */
static long long restAfter(long long since, long long quietNs, long long deadline) {
    long long last = 0;
    for (;;) {
        long long configured = configuredNow();
        if (configured)
            last = configured;
        long long now = nowNs();
        long long reference = last ? last : since;
        if (last && now - reference >= quietNs)
            return last;
        if (!last && now >= deadline)
            return -1;
        long long wait = last ? reference + quietNs - now : deadline - now;
        struct pollfd readable = {xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, (int)(wait / 1000000) + 1);
    }
}

/* Selects StructureNotify on each managed window (which also brings the synthetic ConfigureNotify the window
 * manager sends for a move of the frame alone), and makes the top-left one active. */
static int watchClients(void) {
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, intern("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1 << 16), NULL);
    if (!list)
        return 0;
    int count = xcb_get_property_value_length(list) / 4;
    const xcb_window_t* windows = xcb_get_property_value(list);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_window_t topLeft = XCB_NONE;
    int best = 1 << 30;
    for (int i = 0; i < count; ++i) {
        xcb_change_window_attributes(connection, windows[i], XCB_CW_EVENT_MASK, &mask);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, windows[i], root, 0, 0), NULL);
        if (at && at->dst_x + at->dst_y < best) {
            best = at->dst_x + at->dst_y;
            topLeft = windows[i];
        }
        free(at);
    }
    if (topLeft != XCB_NONE) {
        xcb_client_message_event_t active = {.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = topLeft,
                                             .type = intern("_NET_ACTIVE_WINDOW"),
                                             .data.data32 = {2, XCB_CURRENT_TIME, 0}};
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       (const char*)&active);
    }
    xcb_flush(connection);
    free(list);
    return count;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: see the top of settle.c\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    long long quietNs = atoll(argv[2]) * 1000000LL;
    int screen = 0;
    connection = xcb_connect(NULL, &screen);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "settle: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen > 0; --screen)
        xcb_screen_next(&screens);
    root = screens.data->root;
    if (watchClients() == 0) {
        fprintf(stderr, "settle: no managed windows\n");
        return 1;
    }
    long long* samples = calloc(runs, sizeof *samples);
    for (int i = 0; i < runs; ++i) {
        restAfter(nowNs(), quietNs, nowNs() + quietNs);
        long long begun = nowNs();
        pid_t sender = startCommand(argv[3], argv[4 + i % 2]);
        long long last = restAfter(begun, quietNs, begun + noActivityNs);
        waitpid(sender, NULL, 0);
        if (last < 0) {
            fprintf(stderr, "settle: no window moved after \"%s\"\n", argv[4 + i % 2]);
            return 1;
        }
        samples[i] = last - begun;
    }
    report(samples, runs);
    return 0;
}
