// What differs between the GNOME Shell versions the extension declares (metadata.json), in one place: the
// other parts call only what every one of them has. A difference is told by what the shell has, not by its
// version number, or met in a way that serves every version alike.

// GNOME 44 moved the cursor tracker from the display to the backend.
function cursorTracker() {
    if (typeof global.backend.get_cursor_tracker === 'function')
        return global.backend.get_cursor_tracker();
    return Meta.CursorTracker.get_for_display(global.display);
}

// GNOME 50 stops a warp at a pointer barrier it crosses, such as the hot corner's at the top left, where the
// pointer stands in a session that never moved it; a second warp goes on from where the first stopped.
function warpPointer(x, y) {
    const seat = Clutter.get_default_backend().get_default_seat();
    seat.warp_pointer(x, y);
    seat.warp_pointer(x, y);
}

// Has Mutter ping the window's client, which tells `is_alive` false once the client has not answered for the
// shell's check-alive timeout: answers how long that is, after which `is_alive` tells whether it answered;
// null where the shell cannot ping or does not (a timeout of 0), which then tells nothing.
function pingClient(window) {
    if (typeof window.check_alive !== 'function' || !('is_alive' in window) ||
        typeof Meta.prefs_get_check_alive_timeout !== 'function')
        return null;
    const timeoutMs = Meta.prefs_get_check_alive_timeout();
    if (!(timeoutMs > 0))
        return null;
    window.check_alive(global.display.get_current_time_roundtrip());
    return timeoutMs;
}

// Whether the window's frame takes a new size only once its client has drawn it: a Wayland client's does, an
// X11 client's Mutter sizes itself.
function drawsItsOwnSize(window) {
    return window.get_client_type() === Meta.WindowClientType.WAYLAND;
}

// GNOME 49 took the directions out of unmaximize(), which now leaves both, and added set_maximize_flags().
function unmaximize(window) {
    if (typeof window.set_maximize_flags === 'function')
        window.unmaximize();
    else
        window.unmaximize(Meta.MaximizeFlags.BOTH);
}

// The smallest frame the window's client declared, {0, 0} when it declared none; null where the shell does
// not tell it (GNOME 48 and earlier). GNOME 50 tells it in the client's rectangle, which holds the shadows a
// Wayland client draws around its frame and the title bar Mutter draws around an X11 client's window: the
// frame is smaller by as much as the client's rectangle is larger.
function declaredMinimumSize(window) {
    if (typeof window.get_min_size !== 'function')
        return null;
    const [declared, width, height] = window.get_min_size();
    // A client that declares nothing is given the smallest size there is.
    if (!declared || (width <= 1 && height <= 1))
        return {width: 0, height: 0};
    const frame = window.get_frame_rect();
    const client = window.frame_rect_to_client_rect(frame);
    return {
        width: Math.max(0, width - (client.width - frame.width)),
        height: Math.max(0, height - (client.height - frame.height)),
    };
}
