// What every part of the extension leans on: the protocol's names and times, and signal handlers that
// never throw. Everything here runs inside the compositor, where an exception that escapes a signal handler
// is logged and leaves the bridge half done: every handler is guarded.

const bridgeService = 'com.brenvald.Quillmere';
const bridgePath = '/com/brenvald/Quillmere/Bridge';
const bridgeInterface = 'com.brenvald.Quillmere.Bridge1';
const bridgeProtocolVersion = '1';
// A call unanswered for longer than Quillmere holds a poll means Quillmere is gone or stuck.
const bridgeGivesUpAfterMs = 30000;
const bridgeRetryAfterMs = 1000;
const pointerIntervalMs = 1000 / 30;

function bridgeLog(text) {
    log(`quillmere bridge: ${text}`);
}

function guarded(callback) {
    return function (...args) {
        try {
            return callback.apply(this, args);
        } catch (error) {
            bridgeLog(error && error.stack ? `${error}\n${error.stack}` : String(error));
            return undefined;
        }
    };
}

function plainRect(r) {
    return {x: r.x, y: r.y, width: r.width, height: r.height};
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

// A GLib source that runs a callback once, started again as needed.
class Timer {
    constructor(callback) {
        this._callback = guarded(callback);
        this._id = 0;
    }

    get active() {
        return this._id !== 0;
    }

    start(ms) {
        this.stop();
        this._id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, Math.max(0, Math.round(ms)), () => {
            this._id = 0;
            this._callback();
            return GLib.SOURCE_REMOVE;
        });
    }

    stop() {
        if (this._id !== 0)
            GLib.source_remove(this._id);
        this._id = 0;
    }
}
