// Quillmere's bridge inside GNOME Shell: it reports the shell's windows, workspaces, monitors, focus and
// pointer to Quillmere's D-Bus service and carries out what Quillmere asks, in the protocol of
// src/platform/bridge/BridgeProtocol.h, as the KWin bridge does. The shell loads one file: the build joins
// the protocol both bridges share (src/platform/bridge/BridgeSession.js), the parts (Support.js,
// Compatibility.js, ShellState.js, MinimumSizes.js, Accelerators.js, Pictures.js, Session.js, RunFile.js,
// SettledChanges.js, RepeatedLines.js, SilenceWatch.js, this) and an entry for the shell's module form
// (ImportsEntry.js before GNOME 45, ModuleEntry.js from 45), which binds Cairo, Clutter, Gio, GLib, Meta,
// Shell and Main; nothing in the parts touches them before the entry has run.
//
// Unlike a KWin script, the extension lives as long as the shell, Quillmere or not: it watches the file in
// which each start of Quillmere names its connection and token (RunFile.js), says Hello proving that token to
// that connection, and calls it alone from then on. A session that Quillmere stops or refuses stays quiet
// until the file names another run, unless the stop asks for a Hello again (a session given up while the
// shell was stalled).

// The extension's whole life: a session with each run of Quillmere the run file names.
class QuillmereBridge {
    enable() {
        bridgeLines = new RepeatedLines(line => log(line));
        this._session = null;
        // The run of the latest session, so that the file read again for another reason begins nothing.
        this._run = null;
        this._connectionWatch = 0;
        // Id -> the smallest size learned of a window, kept for the next Quillmere.
        this._learnedSizes = new Map();
        makeRunFolder();
        this._runFileChanges = new SettledChanges(
            Gio.File.new_for_path(runFilePath()).monitor_file(Gio.FileMonitorFlags.WATCH_MOVES, null),
            () => this._look());
        // Quillmere takes its name where it can, after it wrote the file: a new owner is a reason to look at
        // once, never a reason to trust.
        this._nameWatch = Gio.bus_watch_name(Gio.BusType.SESSION, bridgeService, Gio.BusNameWatcherFlags.NONE,
            guarded(() => this._look()), null);
        this._look();
    }

    disable() {
        this._runFileChanges.stop();
        Gio.bus_unwatch_name(this._nameWatch);
        this._end('the extension was disabled');
        bridgeLines.stop();
        bridgeLines = null;
    }

    _look() {
        const run = readRunFile();
        if (run.missing)
            return;
        if (run.refusal) {
            bridgeLog(`no Hello: ${run.refusal}`);
            return;
        }
        if (this._run && this._run.connection === run.connection && this._run.token === run.token)
            return;
        this._end('Quillmere started again');
        this._run = run;
        this._connectionWatch = Gio.bus_watch_name(Gio.BusType.SESSION, run.connection,
            Gio.BusNameWatcherFlags.NONE, null, guarded(() => this._end('Quillmere went away')));
        this._session = new Session(this._learnedSizes, run.connection, run.token);
        this._session.start();
    }

    _end(reason) {
        if (this._connectionWatch) {
            Gio.bus_unwatch_name(this._connectionWatch);
            this._connectionWatch = 0;
        }
        if (this._session)
            this._session.stop(reason);
        this._session = null;
    }
}
