// Frames Mutter lost. Quillmere asks a window for frames one after another as a layout settles; a client that
// answers the one before late can leave its window on that frame, and Mutter then drops the latest, place
// and size, with nothing left for the client to answer. No client chooses its own place on Wayland, so a
// window that stands still on the frame asked before the latest lost the latest: it is asked again, a few
// times at most. A window anywhere else has answered (a client that cannot shrink keeps a larger size at the
// place asked) or is the user's.

const lostFrameStillMs = 500;
const lostFrameTries = 3;

class LostFrames extends WindowTries {
    // `place(window, frame)` asks the shell for a frame.
    constructor(place) {
        super(); // each window's: {window, earlier, latest, tries, timer}
        this._place = place;
    }

    // Quillmere asked the window for `frame`, which the shell was asked for.
    asked(window, frame) {
        const id = String(window.get_id());
        let asked = this._asked.get(id);
        if (!asked) {
            asked = {window, earlier: null, timer: new Timer(() => this._look(id))};
            this._asked.set(id, asked);
        } else {
            asked.earlier = asked.latest;
        }
        asked.latest = frame;
        asked.tries = 0;
        asked.timer.start(lostFrameStillMs);
    }

    // The window's frame changed: it is looked at once it has stood still.
    changed(window) {
        const asked = this._asked.get(String(window.get_id()));
        if (asked)
            asked.timer.start(lostFrameStillMs);
    }

    _look(id) {
        const asked = this._asked.get(id);
        const now = asked.window.get_frame_rect();
        if (!asked.earlier || !sameFrame(now, asked.earlier) || sameFrame(now, asked.latest) ||
            asked.tries >= lostFrameTries)
            return;
        asked.tries++;
        bridgeLog(`window ${id} stays on the frame asked before the latest: asking the latest again`);
        asked.timer.start(lostFrameStillMs);
        this._place(asked.window, asked.latest);
    }
}

function sameFrame(a, b) {
    return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}
