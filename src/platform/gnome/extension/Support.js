// What the shared BridgeSession asks of the extension's side, and the other parts lean on too: its log,
// signal connections that undo themselves, the clock and timers.

// The bridge's lines, once the extension is enabled: RepeatedLines, which it owns.
let bridgeLines = null;

function bridgeLog(text) {
    const line = `quillmere bridge: ${text}`;
    if (bridgeLines)
        bridgeLines.say(line);
    else
        log(line);
}

function monotonicMs() {
    return GLib.get_monotonic_time() / 1000;
}

// Signal connections, kept so that a stopped session can undo them all. A signal this shell lacks is
// skipped, so that one list serves every version.
class Links {
    constructor() {
        this._all = [];
    }

    connect(object, signal, callback) {
        try {
            this._all.push({object, id: object.connect(signal, guarded(callback))});
        } catch (error) {
            // No such signal on this version.
        }
    }

    disconnectAll() {
        for (const {object, id} of this._all) {
            try {
                object.disconnect(id);
            } catch (error) {
                // The object is gone already, and its connections with it.
            }
        }
        this._all = [];
    }
}

// A GLib source that runs a callback once, started again as needed. GJS drops a callback that comes due
// while it collects garbage, and GLib may then remove the source without it having run: a timer whose source
// is gone is not active, so that it can be started again.
class Timer {
    constructor(callback) {
        this._callback = guarded(callback);
        this._id = 0;
        this._dueMs = 0;
    }

    // Only a timer well past its time is looked up, which costs an object each time.
    get active() {
        if (this._id !== 0 && monotonicMs() > this._dueMs + 1000 &&
            GLib.MainContext.default().find_source_by_id(this._id) === null)
            this._id = 0;
        return this._id !== 0;
    }

    start(ms) {
        this.stop();
        this._dueMs = monotonicMs() + ms;
        this._id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, Math.max(0, Math.round(ms)), () => {
            this._id = 0;
            this._callback();
            return GLib.SOURCE_REMOVE;
        });
    }

    stop() {
        if (this.active)
            GLib.source_remove(this._id);
        this._id = 0;
    }
}
