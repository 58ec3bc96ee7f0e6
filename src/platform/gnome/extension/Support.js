// What the shared BridgeSession asks of the extension's side, and the other parts lean on too: its log,
// signal connections that undo themselves, and timers.

function bridgeLog(text) {
    log(`quillmere bridge: ${text}`);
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
