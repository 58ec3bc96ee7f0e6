// Frames Mutter lost. Quillmere asks a window for frames one after another as a layout settles, and Mutter
// at times drops one, its place or its size: a client that answers the frame before late leaves its window
// there, and a client busy drawing its first frames keeps the size it opened with at the place asked. A
// window that stands still where the ask left nothing of it (on the frame it had, on the frame asked before,
// or at the place asked in the size it had) lost it, unless that is the client's answer: a larger size (its
// smallest) or one up to half a character cell off (a terminal) at the place asked. A lost frame is asked
// again, a few times at most. Anywhere else the window is Mutter's doing (a monitor gone) or the user's, and
// once the window has taken or answered the frame, or has been maximized, made full screen or taken hold of
// since, the frame is no longer looked after: what happens to the window later is Quillmere's to see.

const lostFrameStillMs = 500;
const lostFrameTries = 3;
// Half the height of a large character cell: what a terminal may round a size up or down by.
const lostFrameCell = 12;

class LostFrames extends WindowTries {
    // `place(window, frame)` asks the shell for a frame; `settled(window)` tells whether the window's frame
    // stands as a request left it (not full screen, maximized or in the user's hands).
    constructor(place, settled) {
        super(); // each window's: {window, frame, before, earlier, tries, timer}
        this._place = place;
        this._settled = settled;
    }

    // Quillmere asks the window for `frame`, which the shell is asked for next.
    asking(window, frame) {
        const id = String(window.get_id());
        let asked = this._asked.get(id);
        if (!asked) {
            asked = {window, timer: new Timer(() => this._look(id))};
            this._asked.set(id, asked);
        }
        asked.earlier = asked.frame || null;
        asked.before = window.get_frame_rect();
        asked.frame = frame;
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
        const {window, frame} = asked;
        if (!this._settled(window) || !lost(window.get_frame_rect(), asked) || asked.tries >= lostFrameTries) {
            this.forget(id);
            return;
        }
        asked.tries++;
        bridgeLog(`window ${id} stands off the frame asked: asking it again`);
        asked.timer.start(lostFrameStillMs);
        this._place(window, frame);
    }
}

// Whether the window standing on `now` lost the frame asked.
function lost(now, {frame, before, earlier}) {
    const kept = (size, wanted) => size >= wanted || wanted - size <= lostFrameCell;
    const atThePlace = now.x === frame.x && now.y === frame.y;
    if (atThePlace && kept(now.width, frame.width) && kept(now.height, frame.height))
        return false;
    return sameFrame(now, before) || (earlier !== null && sameFrame(now, earlier)) ||
        (atThePlace && now.width === before.width && now.height === before.height);
}

function sameFrame(a, b) {
    return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}
