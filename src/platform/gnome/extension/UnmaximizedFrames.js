// The frames asked of windows the shell unmaximizes. Mutter maximizes a window that opens about as large as
// the work area (a panel around a window that fills it), and on Wayland loses a frame asked while it
// unmaximizes one in more than one way: asked before the client has taken the size Mutter gives an
// unmaximized window (four fifths of the work area), the place is kept and the size lost; asked just as the
// client takes the maximized size, the client draws the frame asked and Mutter keeps the one before; and a
// late answer to the unmaximize may follow the frame asked and take the window back. Such a frame is asked
// again as the window's size changes to another and, as the loss may leave no change to see, after a while,
// until the window has held it for that while; a client that never takes it (one that keeps a larger
// smallest size) is left with its own after a while. A busy client takes seconds to answer, and while it has not, the shell
// keeps the window where it stood maximized whatever it is asked.

const unmaximizedRetryMs = 250;
const unmaximizedPatienceMs = 10000;

class UnmaximizedFrames extends WindowTries {
    // `place(window, frame)` asks the shell for a frame.
    constructor(place) {
        super(); // each window's: {window, frame, since (µs), timer}
        this._place = place;
    }

    ask(window, frame) {
        const id = String(window.get_id());
        let asked = this._asked.get(id);
        if (!asked) {
            asked = {window, timer: new Timer(() => this._retry(id))};
            this._asked.set(id, asked);
        }
        asked.frame = frame;
        asked.since = GLib.get_monotonic_time();
        this._placeAgain(asked);
    }

    // The window's size changed: to the frame asked, which it is to hold for a while, or to one of the
    // shell's on the way.
    resized(window) {
        const asked = this._asked.get(String(window.get_id()));
        if (!asked)
            return;
        if (this._taken(asked))
            asked.timer.start(unmaximizedRetryMs);
        else
            this._placeAgain(asked);
    }

    _retry(id) {
        const asked = this._asked.get(id);
        if (!asked)
            return;
        if (this._taken(asked))
            this.forget(id);
        else
            this._placeAgain(asked);
    }

    _taken(asked) {
        const now = asked.window.get_frame_rect();
        const {x, y, width, height} = asked.frame;
        return now.x === x && now.y === y && now.width === width && now.height === height;
    }

    _placeAgain(asked) {
        if (GLib.get_monotonic_time() - asked.since > unmaximizedPatienceMs * 1000) {
            this.forget(String(asked.window.get_id()));
            return;
        }
        // Before the place, whose answer may come at once and end the tries.
        asked.timer.start(unmaximizedRetryMs);
        this._place(asked.window, asked.frame);
    }
}
