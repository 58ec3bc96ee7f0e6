// The run file's changes, taken as one once the file has been left alone for a moment. A program of the
// user's may replace the file hundreds of times a second; a read for each would hold up the shell, and the
// garbage of each keeps GJS collecting, when it drops the callbacks of the bridge's calls and timers. So
// the monitor's handler is blocked for a moment after each change, which leaves the changes meanwhile no
// callback at all, and the file is read once a moment passed without one: at most a few times a second,
// and at least once a second for as long as the changes go on.

const runFileQuietMs = 150;
const runFileLongestWaitMs = 1000;

class SettledChanges {
    // `monitor` is a Gio.FileMonitor, which this owns from now on; `settled()` is called once its file has
    // settled after changes.
    constructor(monitor, settled) {
        this._monitor = monitor;
        this._settled = settled;
        this._handler = monitor.connect('changed', guarded(() => this._changed()));
        this._deaf = false;
        this._firstAt = 0;          // when the first change not settled yet came, 0 when none
        this._timer = new Timer(() => this._waited());
    }

    stop() {
        this._timer.stop();
        this._monitor.disconnect(this._handler);
        this._monitor.cancel();
    }

    _changed() {
        if (this._firstAt === 0)
            this._firstAt = monotonicMs();
        this._monitor.block_signal_handler(this._handler);
        this._deaf = true;
        this._timer.start(runFileQuietMs);
    }

    // Deaf, it listens again, for a moment without a change; listening, it had that moment.
    _waited() {
        if (this._deaf) {
            this._monitor.unblock_signal_handler(this._handler);
            this._deaf = false;
            if (monotonicMs() - this._firstAt < runFileLongestWaitMs) {
                this._timer.start(runFileQuietMs);
                return;
            }
        }
        this._firstAt = 0;
        this._settled();
    }
}
