// The smallest frame each window's client accepts, as the protocol's minSize tells Quillmere before it
// places the window. Where the shell tells what a client declared (declaredMinimumSize), that is the answer.
// Elsewhere nothing in the shell tells it, and it is learned from what a client kept after each frame
// Quillmere asked for: Mutter gives no client a frame below the smallest it declared, and a client that
// cannot shrink keeps a larger one, so a frame larger than asked is the smallest the client accepts. A client
// that sizes itself in whole character cells (a terminal) keeps up to half a cell more or less than asked
// without refusing anything: a frame that much larger teaches nothing, and the layout's own tolerance takes
// most of it.
//
// A client answers a frame in its own time: a frame close to one asked before the latest answers that one,
// and the latest is still to be answered. It does not answer at all when Mutter leaves its frame as it was,
// because it stands at its smallest already: a window whose frame stayed as it was for longer than clients
// take to answer kept it. How long that is depends on how busy the machine is, so the wait follows the
// slowest answer seen. A client that is busy or stopped (loading, swapping, hung) stays silent too, and keeps
// a frame it would give up once it goes on: a silent window teaches its frame only once its client has
// answered the shell's ping, and never where the shell cannot ping. A window seen smaller than what was
// learned shows that the learning was wrong, and lowers it. A size learned wrongly by other means (a client
// that kept a larger frame only for a while) is left only when Quillmere asks the window afresh, as its
// retile and balance do: what was learned goes, and the answers to the requests that follow teach anew.

// A client answers within a few frames on an idle machine.
const shortestWaitMs = 1000;
const longestWaitMs = 5000;
// Past the shell's check-alive timeout, a client that answers its ping has answered it.
const pingMarginMs = 500;
// Half the height of a large character cell: what a terminal may round a size up or down by.
const roundedBy = 12;

class MinimumSizes {
    // `sizes` holds what was learned, id -> the smallest size, and outlives the session, so that a Quillmere
    // started again is told what the one before learned. `learned(window)` is called when what a window's
    // minSize tells changed; `settled(window)` tells whether its frame stands as a request left it (not full
    // screen, maximized or in the user's hands).
    constructor(sizes, learned, settled) {
        this._sizes = sizes;
        this._learned = learned;
        this._settled = settled;
        this._asked = new Map();        // id -> {sizes: unanswered, oldest first, with when asked; still; timer}
        this._slowestAnswerMs = 0;
        this._handled = new Set();      // ids of windows let go by the user's hand, not seen as asked since
        this._liveness = new Map();     // id -> {window, watch, answered: drew a size since is-alive changed}
    }

    of(window) {
        const declared = declaredMinimumSize(window);
        if (declared)
            return declared;
        return this._sizes.get(String(window.get_id())) || {width: 0, height: 0};
    }

    // Whether what `of` tells was learned here, not declared by the client, and so may be forgotten.
    isLearned(window) {
        return !declaredMinimumSize(window) && this._sizes.has(String(window.get_id()));
    }

    // Quillmere asks the window afresh. An answer still owed to a request before stays one, so that a late
    // answer to it is not taken for an answer to the requests that follow.
    forgetLearned(window) {
        if (!this.isLearned(window))
            return;
        this._sizes.delete(String(window.get_id()));
        bridgeLog(`window ${window.get_id()} smallest size forgotten`);
        this._learned(window);
    }

    // Quillmere asked for a frame of this size.
    asked(window, size) {
        if (declaredMinimumSize(window))
            return;
        this._watch(window);
        const id = String(window.get_id());
        const frame = window.get_frame_rect();
        // A move alone waits for no answer.
        if (!this._asked.has(id) && close(size, frame, 1))
            return;
        let waiting = this._asked.get(id);
        // The same size asked again, as Quillmere asks a window that stands off it, is still the one to
        // answer: the wait and the ping go on rather than start over, each time, for as long as it asks.
        if (waiting && close(waiting.sizes[waiting.sizes.length - 1], size, 0) &&
            close(waiting.still, frame, 0))
            return;
        if (!waiting) {
            waiting = {sizes: [], timer: new Timer(() => this._silent(window))};
            this._asked.set(id, waiting);
        }
        waiting.sizes.push({width: size.width, height: size.height, at: GLib.get_monotonic_time()});
        this._wait(waiting, frame);
    }

    // The window's size changed: the client's answer, or the user's or the client's own doing.
    resized(window) {
        const id = String(window.get_id());
        const frame = window.get_frame_rect();
        if (drawsItsOwnSize(window))
            this._watch(window).answered = true;
        const learned = this._sizes.get(id);
        if (learned && (frame.width < learned.width || frame.height < learned.height)) {
            this._remember(window, {
                width: Math.min(learned.width, frame.width),
                height: Math.min(learned.height, frame.height),
            });
        }
        const waiting = this._asked.get(id);
        if (!waiting)
            return;
        const sizes = waiting.sizes;
        const latest = sizes[sizes.length - 1];
        let earlier = sizes.length - 2;
        while (earlier >= 0 && !close(sizes[earlier], frame, roundedBy))
            earlier--;
        if (!close(latest, frame, roundedBy) && earlier >= 0) {
            this._answered(sizes[earlier]);
            sizes.splice(0, earlier + 1);
            this._wait(waiting, frame);
            return;
        }
        this._answered(latest);
        // After the hand its client may still draw sizes asked while it was held, on its way to the one asked
        // now: only a frame kept through a whole wait teaches then.
        if (this._handled.has(id) && !close(latest, frame, roundedBy)) {
            this._wait(waiting, frame);
            return;
        }
        this._stopWaiting(id);
        this._handled.delete(id);
        this._kept(window, latest, waiting.still);
    }

    // The user takes the window in hand. Where the hand leaves it answers nothing asked, before or while it
    // was held, and its client may draw that size only after it is let go: until it is seen standing as
    // asked again, a size larger than it had when asked teaches nothing.
    inUsersHands(window) {
        const id = String(window.get_id());
        this._stopWaiting(id);
        this._handled.add(id);
    }

    // Of the windows learned, only those that are still there.
    keepOnly(ids) {
        for (const id of [...this._sizes.keys()]) {
            if (!ids.has(id))
                this._sizes.delete(id);
        }
    }

    forget(id) {
        this._stopWatching(id);
        this._stopWaiting(id);
        this._sizes.delete(id);
        this._handled.delete(id);
    }

    stop() {
        for (const id of [...this._asked.keys()])
            this._stopWaiting(id);
        for (const id of [...this._liveness.keys()])
            this._stopWatching(id);
    }

    _wait(waiting, frame) {
        waiting.still = {width: frame.width, height: frame.height};
        waiting.pinged = false;
        waiting.timer.start(Math.min(longestWaitMs, Math.max(shortestWaitMs, 3 * this._slowestAnswerMs)));
    }

    _answered(request) {
        this._slowestAnswerMs = Math.max(this._slowestAnswerMs, (GLib.get_monotonic_time() - request.at) / 1000);
    }

    // Nothing answered the latest request in time: only a frame that stood still since teaches anything, and
    // only once the client has shown that it answers at all. An answer that comes after all still tells how
    // long clients take.
    _silent(window) {
        const waiting = this._asked.get(String(window.get_id()));
        if (!waiting || !close(waiting.still, window.get_frame_rect(), 0))
            return;
        if (waiting.pinged) {
            if (this._answersPings(window))
                this._kept(window, waiting.sizes[waiting.sizes.length - 1], waiting.still);
            return;
        }
        const pingMs = pingClient(window);
        if (pingMs === null)
            return;
        waiting.pinged = true;
        waiting.timer.start(pingMs + pingMarginMs);
    }

    // `had` is the size the window stood in when asked. After the user's hands its client may draw the size
    // the hand left it in late, larger than that: no answer. A size toward the one asked, or kept, is the
    // client's own, and ends what the hand did.
    _kept(window, asked, had) {
        const id = String(window.get_id());
        if (!this._settled(window))
            return;
        const frame = window.get_frame_rect();
        if (this._handled.has(id)) {
            if (frame.width > had.width + roundedBy || frame.height > had.height + roundedBy)
                return;
            this._handled.delete(id);
        }
        const learned = this._sizes.get(id) || {width: 0, height: 0};
        const raised = {
            width: frame.width > asked.width + roundedBy ? Math.max(learned.width, frame.width) : learned.width,
            height: frame.height > asked.height + roundedBy ? Math.max(learned.height, frame.height)
                : learned.height,
        };
        if (raised.width !== learned.width || raised.height !== learned.height)
            this._remember(window, raised);
    }

    // Whether the client answered the ping past its timeout. GNOME 43 has `is_alive` but reads it false
    // whatever the client does, while it tells each change of it: there a Wayland client that drew a size of
    // its own since the last change answers, as the timeout passed without one.
    _answersPings(window) {
        return !!this._liveness.get(String(window.get_id()))?.answered || window.is_alive;
    }

    _watch(window) {
        const id = String(window.get_id());
        let liveness = this._liveness.get(id);
        if (!liveness) {
            liveness = {window, answered: false};
            liveness.watch = window.connect('notify::is-alive', () => {
                liveness.answered = false;
            });
            this._liveness.set(id, liveness);
        }
        return liveness;
    }

    _stopWatching(id) {
        const liveness = this._liveness.get(id);
        if (liveness)
            liveness.window.disconnect(liveness.watch);
        this._liveness.delete(id);
    }

    _remember(window, size) {
        this._sizes.set(String(window.get_id()), size);
        bridgeLog(`window ${window.get_id()} smallest size ${size.width}x${size.height}`);
        this._learned(window);
    }

    _stopWaiting(id) {
        const waiting = this._asked.get(id);
        if (waiting)
            waiting.timer.stop();
        this._asked.delete(id);
    }
}

// Whether a frame's size is within `by` of a size in each direction.
function close(size, frame, by) {
    return Math.abs(size.width - frame.width) <= by && Math.abs(size.height - frame.height) <= by;
}
