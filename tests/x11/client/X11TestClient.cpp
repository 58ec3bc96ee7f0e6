// A small X client for the X11 tests: opens windows as it is told, prints their ids, and answers the
// window manager as an ordinary application does (or does not, when asked).
//
//   x11-test-client [--title T] [--class C] [--type normal|dialog|utility|none] [--size WxH] [--min WxH]
//                   [--fixed WxH] [--transient] [--no-close] [--ignore-pings] [--no-pid] [--count N]
//                   [--shadow L,R,T,B]
//
// Each window's id is printed as one line of hexadecimal once it is mapped. A line "resize W H" on its
// standard input has it resize its windows itself, as an application that grows its window does. The client
// ends when every window was closed through WM_DELETE_WINDOW, or when its standard input closes.

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Defaults describe a closable, normal 400 by 300 window named by pid that answers pings, used
// when no flag says otherwise.
struct Options {
    std::string title = "test window";
    std::string className = "QuillmereTest";
    std::string type = "normal";
    std::uint32_t width = 400, height = 300;
    std::uint32_t minWidth = 0, minHeight = 0;
    bool fixed = false;
    bool transient = false;
    bool closable = true;
    bool answerPings = true;
    // As old clients do, which leave the window's process to the X-Resource extension.
    bool namesPid = true;
    int count = 1;
    // The shadow a client that draws its own frame paints inside its window, as _GTK_FRAME_EXTENTS names it.
    std::optional<std::array<std::uint32_t, 4>> shadow;
};

// Reads a size such as "800x600" into 800 and 600; when both numbers cannot be read the outputs
// are left as they were.
bool parseSize(const char* text, std::uint32_t& width, std::uint32_t& height) {
    unsigned w = 0, h = 0;
    if (std::sscanf(text, "%ux%u", &w, &h) != 2)
        return false;
    width = w;
    height = h;
    return true;
}

// Flags that take a value consume the next argument; an unknown flag fails unless it is one of the
// value-taking names.
bool parse(int argc, char** argv, Options& options) {
    for (int index = 1; index < argc; ++index) {
        const std::string flag = argv[index];
        const char* value = index + 1 < argc ? argv[index + 1] : nullptr;
        const bool takesValue = flag == "--title" || flag == "--class" || flag == "--type" ||
                                flag == "--size" || flag == "--min" || flag == "--fixed" || flag == "--count" ||
                                flag == "--shadow";
        // A value-taking flag in last place has no value and fails rather than reading past argv.
        if (takesValue && !value)
            return false;
        if (flag == "--title")
            options.title = value;
        else if (flag == "--class")
            options.className = value;
        else if (flag == "--type")
            options.type = value;
        else if (flag == "--size" && !parseSize(value, options.width, options.height))
            return false;
        else if (flag == "--min" && !parseSize(value, options.minWidth, options.minHeight))
            return false;
        else if (flag == "--fixed") {
            // A fixed size also becomes the minimum, and setSizeHints then sets the maximum to the
            // same size.
            if (!parseSize(value, options.width, options.height))
                return false;
            options.minWidth = options.width;
            options.minHeight = options.height;
            options.fixed = true;
        } else if (flag == "--count")
            options.count = std::atoi(value);
        else if (flag == "--shadow") {
            std::array<std::uint32_t, 4> sides{};
            if (std::sscanf(value, "%u,%u,%u,%u", &sides[0], &sides[1], &sides[2], &sides[3]) != 4)
                return false;
            options.shadow = sides;
        }
        else if (flag == "--transient")
            options.transient = true;
        else if (flag == "--no-close")
            options.closable = false;
        else if (flag == "--ignore-pings")
            options.answerPings = false;
        else if (flag == "--no-pid")
            options.namesPid = false;
        else if (!takesValue)
            return false;
        // Skips the value just used so it is not read as a flag.
        if (takesValue)
            ++index;
    }
    return true;
}

// A blocking round trip; when the reply is missing the atom is XCB_ATOM_NONE, and freeing a null
// reply does nothing.
xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Replace mode overwrites any earlier value of the property.
void setProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                 std::uint8_t format, std::uint32_t length, const void* data) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, name, type, format, length, data);
}

// WM_NORMAL_HINTS as ICCCM lays it out: flags, four obsolete fields, then minimum and maximum sizes.
void setSizeHints(xcb_connection_t* connection, xcb_window_t window, const Options& options) {
    // Bits 4 and 5 are ICCCM's PMinSize and PMaxSize; the 18 words are WM_SIZE_HINTS's full
    // length, with unused fields left zero.
    constexpr std::uint32_t programMinSize = 1u << 4, programMaxSize = 1u << 5;
    std::uint32_t hints[18] = {};
    if (options.minWidth || options.minHeight) {
        hints[0] |= programMinSize;
        hints[5] = options.minWidth;
        hints[6] = options.minHeight;
    }
    if (options.fixed) {
        hints[0] |= programMaxSize;
        hints[7] = options.width;
        hints[8] = options.height;
    }
    setProperty(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

// A line of the test's: "resize W H" asks the window manager for that size of every window, as a client
// asks for one of its own.
void obey(xcb_connection_t* connection, const std::set<xcb_window_t>& windows, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    std::uint32_t size[2] = {};
    // Any line other than "resize" with two numbers is ignored.
    if (!(words >> verb >> size[0] >> size[1]) || verb != "resize")
        return;
    for (const xcb_window_t window : windows)
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
}

} // namespace

// Exits with 2 on bad arguments, 1 when the X server is missing or the connection fails, and 0
// otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "x11-test-client: bad arguments\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11-test-client: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps through the roots to the screen number xcb_connect took from the display name.
    for (; screenNumber > 0; --screenNumber)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;

    const xcb_atom_t protocols = intern(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = intern(connection, "WM_DELETE_WINDOW");
    const xcb_atom_t ping = intern(connection, "_NET_WM_PING");
    const xcb_atom_t netWmName = intern(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = intern(connection, "UTF8_STRING");
    const xcb_atom_t windowType = intern(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t pid = intern(connection, "_NET_WM_PID");
    // For example, "dialog" becomes _NET_WM_WINDOW_TYPE_DIALOG; "none" is interned too but never
    // set.
    const std::string typeName = "_NET_WM_WINDOW_TYPE_" + [&] {
        std::string upper = options.type;
        for (char& letter : upper)
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        return upper;
    }();
    const xcb_atom_t type = intern(connection, typeName.c_str());

    // open holds windows not yet closed through WM_DELETE_WINDOW; unannounced holds those whose id
    // is not yet printed.
    std::set<xcb_window_t> open;
    std::set<xcb_window_t> unannounced;
    xcb_window_t first = XCB_NONE;
    for (int index = 0; index < options.count; ++index) {
        const xcb_window_t window = xcb_generate_id(connection);
        // Values follow the bit order of the mask: back pixel, then event mask; structure events
        // bring the MapNotify that prints the id.
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                          static_cast<std::uint16_t>(options.width),
                          static_cast<std::uint16_t>(options.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        setProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                    static_cast<std::uint32_t>(options.title.size()), options.title.data());
        setProperty(connection, window, netWmName, utf8, 8, static_cast<std::uint32_t>(options.title.size()),
                    options.title.data());
        // WM_CLASS holds the instance and class names, each ending in a NUL; both are the one
        // class name.
        const std::string classes = options.className + '\0' + options.className + '\0';
        setProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                    static_cast<std::uint32_t>(classes.size()), classes.data());
        std::vector<xcb_atom_t> supported;
        if (options.closable)
            supported.push_back(deleteWindow);
        // _NET_WM_PING is always listed; --ignore-pings only keeps the client from replying.
        supported.push_back(ping);
        setProperty(connection, window, protocols, XCB_ATOM_ATOM, 32,
                    static_cast<std::uint32_t>(supported.size()), supported.data());
        if (options.type != "none")
            setProperty(connection, window, windowType, XCB_ATOM_ATOM, 32, 1, &type);
        const std::uint32_t processId = static_cast<std::uint32_t>(getpid());
        if (options.namesPid)
            setProperty(connection, window, pid, XCB_ATOM_CARDINAL, 32, 1, &processId);
        setSizeHints(connection, window, options);
        if (options.shadow)
            setProperty(connection, window, intern(connection, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        options.shadow->data());
        // Only windows after the first are made transient for it, so --transient does nothing with
        // a single window.
        if (options.transient && first != XCB_NONE)
            setProperty(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &first);
        if (first == XCB_NONE)
            first = window;
        xcb_map_window(connection, window);
        open.insert(window);
        unannounced.insert(window);
    }
    xcb_flush(connection);

    std::string said;
    pollfd watched[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!open.empty()) {
        // Events already read into xcb's queue would not wake poll, so the queue is drained before
        // each wait.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // Masking 0x7f clears the bit that marks an event sent by another client.
            const std::uint8_t kind = event->response_type & 0x7f;
            if (kind == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Erasing from unannounced prints each id once, even if the window is mapped
                // again.
                if (unannounced.erase(mapped->window)) {
                    std::printf("0x%x\n", mapped->window);
                    std::fflush(stdout);
                }
            } else if (kind == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                    xcb_destroy_window(connection, message->window);
                    // Once the last window is removed, open is empty and the loop ends.
                    open.erase(message->window);
                } else if (message->type == protocols && message->data.data32[0] == ping &&
                           options.answerPings) {
                    // The ping is echoed to the root window, as EWMH expects of a reply.
                    message->window = screen->root;
                    xcb_send_event(connection, 0, screen->root,
                                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                   reinterpret_cast<const char*>(message));
                }
            }
            std::free(event);
        }
        // Sends the ping replies and destroy requests made while draining.
        xcb_flush(connection);
        if (xcb_connection_has_error(connection))
            return 1;
        if (::poll(watched, 2, -1) < 0)
            return 1;
        // POLLHUP is watched too, so a closed standard input is read as 0 bytes and ends the
        // client.
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            char buffer[64];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                break;
            said.append(buffer, static_cast<std::size_t>(got));
            // Each complete line is obeyed and dropped; a partial line stays in said until its
            // newline arrives.
            for (std::size_t end; (end = said.find('\n')) != std::string::npos; said.erase(0, end + 1))
                obey(connection, open, said.substr(0, end));
        }
    }
    xcb_disconnect(connection);
    return 0;
}
