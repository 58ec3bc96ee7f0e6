// Mutter carries out a frame of the size a window has at once, as a move, even while an earlier resize is
// still out with the window's client; the client's answer to that one comes later and puts the window back
// at the earlier frame, after Quillmere took the later one as done. A frame carried out at once is therefore
// owed until the window's size next changes, within the time clients take to answer: if the window then
// stands elsewhere, it is asked for again, once, outside the shell's signal.

class OwedFrames {
    // `ask(window, frame)` asks for the frame again, if the window is still there.
    constructor(ask) {
        this._ask = ask;
        this._owed = new Map();     // id -> {frame, at}: carried out at once, and when
        this._due = new Map();      // id -> {window, frame} to ask for again
        this._timer = new Timer(() => this._askAgain());
    }

    // Quillmere asked for `frame` (whole pixels), before the shell carried it out.
    asking(window, frame) {
        const id = String(window.get_id());
        const now = window.get_frame_rect();
        this._due.delete(id);
        if (now.width === frame.width && now.height === frame.height)
            this._owed.set(id, {frame, at: GLib.get_monotonic_time()});
        else
            this._owed.delete(id);
    }

    // The window's size changed: its client answered a resize, perhaps one from before the frame owed.
    resized(window) {
        const id = String(window.get_id());
        const {frame: owed, at} = this._owed.get(id) || {};
        this._owed.delete(id);
        if (!owed || GLib.get_monotonic_time() - at > longestWaitMs * 1000)
            return;
        const now = window.get_frame_rect();
        if (now.x === owed.x && now.y === owed.y && now.width === owed.width && now.height === owed.height)
            return;
        this._due.set(id, {window, frame: owed});
        if (!this._timer.active)
            this._timer.start(0);
    }

    // The window is gone, or in the user's hands.
    forget(id) {
        this._owed.delete(id);
        this._due.delete(id);
    }

    stop() {
        this._timer.stop();
        this._owed.clear();
        this._due.clear();
    }

    _askAgain() {
        const due = this._due;
        this._due = new Map();
        for (const {window, frame} of due.values())
            this._ask(window, frame);
    }
}
