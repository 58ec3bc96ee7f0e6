// A watchdog of the extension's own over one session: Quillmere answers the held poll within a few seconds
// (requestHold in src/platform/bridge/BridgeProtocol.h), so a session that hears nothing from it for several
// times as long has lost an answer. GJS drops the callbacks that come due while it collects garbage, a call's
// answer as well as its timeout, and a session whose answer was dropped would wait for ever: it says Hello
// again instead. Only time the shell ran counts, so that answers a stalled shell has not read yet are not
// taken for silence; a Quillmere that stays silent after that Hello is given twice as long each time.

const quillmereSilentLimitMs = 10000;
const silenceCheckedEveryMs = 1000;

class SilenceWatch {
    // `silent(ms)` is told how long Quillmere said nothing, each time the limit is passed.
    constructor(silent) {
        this._silent = silent;
        this._timer = new Timer(() => this._check());
        this._silentMs = 0;
        this._limitMs = quillmereSilentLimitMs;
        this._checkedAt = 0;
        this._watching = false;
    }

    start() {
        this._watching = true;
        this.heard();
    }

    // Quillmere answered a call, or the call failed: either way the session goes on. A call cancelled as the
    // session ends is told after it, when there is nothing left to watch.
    heard() {
        if (!this._watching)
            return;
        this._silentMs = 0;
        this._limitMs = quillmereSilentLimitMs;
        this._checkedAt = monotonicMs();
        if (!this._timer.active)
            this._timer.start(silenceCheckedEveryMs);
    }

    stop() {
        this._watching = false;
        this._timer.stop();
    }

    _check() {
        const now = monotonicMs();
        // A shell held up for longer counts as one check.
        this._silentMs += Math.min(now - this._checkedAt, silenceCheckedEveryMs);
        this._checkedAt = now;
        this._timer.start(silenceCheckedEveryMs);
        if (this._silentMs < this._limitMs)
            return;
        const silentMs = this._silentMs;
        this._silentMs = 0;
        this._limitMs = Math.min(2 * this._limitMs, bridgeGivesUpAfterMs);
        this._silent(silentMs);
    }
}
