/* How long the windows of a real X11 session take to come to rest after a command, as another client sees it.
 *   settle N QUIET_MS PROGRAM A B   median time from starting PROGRAM with the words of A (then B, in turn) to
 *                                   the last ConfigureNotify of a managed window, over N runs
 *   settle N QUIET_MS --keys A B    the same from pressing the chord A (then B), such as alt-shift-l, through
 *                                   XTest; a program started to press it would add its own start to the time
 * The windows are those of _NET_CLIENT_LIST when it starts. A run ends once no ConfigureNotify came for
 * QUIET_MS; the next one starts only when the windows were at rest that long. The window at the top left is
 * made active first, so that a command aimed east has a neighbour to act on. */
#define _GNU_SOURCE
#include "atoms.h"
#include "samples.h"

#include <poll.h>
#include <sys/wait.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

static const long long noActivityNs = 5000000000LL;

static xcb_connection_t* connection;
static xcb_window_t root;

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
        xcb_get_property(connection, 0, root, intern(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1 << 16),
        NULL);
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
                                             .type = intern(connection, "_NET_ACTIVE_WINDOW"),
                                             .data.data32 = {2, XCB_CURRENT_TIME, 0}};
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       (const char*)&active);
    }
    xcb_flush(connection);
    free(list);
    return count;
}

typedef struct {
    xcb_keycode_t codes[8];
    int count;
} Chord;

/* The keys of a chord written as the key bindings write it, modifiers first: alt-shift-l. A key other than a
 * modifier is one printable character, whose keysym is its own code. Looked up before the runs, since the
 * first look-up asks the server for the keyboard's mapping. */
static Chord chordOf(const char* written) {
    static const struct {
        const char* name;
        xcb_keysym_t keysym;
    } modifiers[] = {{"shift", XK_Shift_L}, {"ctrl", XK_Control_L}, {"alt", XK_Alt_L}, {"cmd", XK_Super_L}};
    static xcb_key_symbols_t* symbols;
    if (!symbols)
        symbols = xcb_key_symbols_alloc(connection);
    char words[64];
    strncpy(words, written, sizeof words - 1);
    words[sizeof words - 1] = 0;
    Chord chord = {.count = 0};
    for (char* word = strtok(words, "-"); word && chord.count < 8; word = strtok(NULL, "-")) {
        xcb_keysym_t keysym = strlen(word) == 1 ? (xcb_keysym_t)word[0] : XCB_NO_SYMBOL;
        for (size_t m = 0; m < sizeof modifiers / sizeof *modifiers; ++m)
            if (strcmp(word, modifiers[m].name) == 0)
                keysym = modifiers[m].keysym;
        xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym);
        if (!found || *found == XCB_NO_SYMBOL) {
            fprintf(stderr, "settle: no key for \"%s\" in \"%s\"\n", word, written);
            exit(2);
        }
        chord.codes[chord.count++] = *found;
        free(found);
    }
    return chord;
}

/* Presses the keys of the chord in order and lets them go in reverse, as a hand would. */
static void press(const Chord* chord) {
    for (int i = 0; i < chord->count; ++i)
        xcb_test_fake_input(connection, XCB_KEY_PRESS, chord->codes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (int i = chord->count - 1; i >= 0; --i)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, chord->codes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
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
    int keys = strcmp(argv[3], "--keys") == 0;
    Chord chords[2];
    if (keys)
        chords[0] = chordOf(argv[4]), chords[1] = chordOf(argv[5]);
    long long* samples = calloc(runs, sizeof *samples);
    for (int i = 0; i < runs; ++i) {
        restAfter(nowNs(), quietNs, nowNs() + quietNs);
        long long begun = nowNs();
        pid_t sender = 0;
        if (keys)
            press(&chords[i % 2]);
        else
            sender = startCommand(argv[3], argv[4 + i % 2]);
        long long last = restAfter(begun, quietNs, begun + noActivityNs);
        if (sender)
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
