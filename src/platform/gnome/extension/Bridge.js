// Quillmere's bridge inside GNOME Shell: it reports the shell's windows, workspaces, monitors, focus and
// pointer to Quillmere's D-Bus service and carries out what Quillmere asks, in the protocol of
// src/platform/bridge/BridgeProtocol.h, as the KWin bridge does. The shell loads one file: the build joins
// the protocol both bridges share (src/platform/bridge/BridgeSession.js), the parts (Support.js,
// Compatibility.js, ShellState.js, MinimumSizes.js, Accelerators.js, Pictures.js, Session.js, Owner.js,
// this) and an
// entry for the shell's module form (ImportsEntry.js before GNOME 45, ModuleEntry.js from 45), which binds
// Cairo, Clutter, Gio, GLib, Meta, Shell and Main; nothing in the parts touches them before the entry has
// run.
//
// Unlike a KWin script, the extension lives as long as the shell, Quillmere or not: it watches Quillmere's
// name on the bus and says Hello to each new owner that is Quillmere's program (Owner.js), and calls that
// connection alone from then on. A session that Quillmere stops or refuses stays quiet until the name has a
// new owner, unless the stop asks for a Hello again (a session given up while the shell was stalled).

// The extension's whole life: a session with each owner of Quillmere's name that is Quillmere.
class QuillmereBridge {
    // `folder` is the extension's own, where Quillmere recorded its program.
    constructor(folder) {
        this._folder = folder;
        // Counts the owners seen, so that the answer of a check about an owner before is not taken for now.
        this._owners = 0;
    }

    enable() {
        this._session = null;
        // Id -> the smallest size learned of a window, kept for the next Quillmere.
        this._learnedSizes = new Map();
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, bridgeService, Gio.BusNameWatcherFlags.NONE,
            guarded((connection, name, owner) => this._begin(owner)),
            guarded(() => this._end('Quillmere went away')));
    }

    disable() {
        Gio.bus_unwatch_name(this._watch);
        this._end('the extension was disabled');
    }

    _begin(owner) {
        this._end('Quillmere has a new owner');
        const seen = this._owners;
        checkQuillmere(owner, this._folder, guarded(refusal => {
            if (seen !== this._owners)
                return;
            if (refusal) {
                bridgeLog(`no Hello to ${owner}, which owns ${bridgeService} but is not Quillmere: ${refusal}`);
                return;
            }
            this._session = new Session(this._learnedSizes, owner);
            this._session.start();
        }));
    }

    _end(reason) {
        ++this._owners;
        if (this._session)
            this._session.stop(reason);
        this._session = null;
    }
}
