// The bridge's lines, each said at once and then at most once per interval: a program that churns the run
// file would otherwise have the same refusal said hundreds of times a second for as long as it goes on. A
// line that came again meanwhile is said once its interval is over, with how often it came.

const repeatedLineIntervalMs = 10000;

class RepeatedLines {
    // `say(line)` writes a line to the shell's log.
    constructor(say) {
        this._say = say;
        this._held = new Map();     // line -> {since: when it was last said, count: how often it came since}
        this._timer = new Timer(() => this._sayHeld());
    }

    say(line) {
        const held = this._held.get(line);
        if (held) {
            held.count++;
            return;
        }
        this._say(line);
        this._held.set(line, {since: monotonicMs(), count: 0});
        if (!this._timer.active)
            this._timer.start(repeatedLineIntervalMs);
    }

    // Says what is still counted, and holds nothing more.
    stop() {
        this._timer.stop();
        const now = monotonicMs();
        for (const [line, held] of this._held)
            this._sayCount(line, held, now);
        this._held.clear();
    }

    // Each line whose interval is over is said again with its count if it came meanwhile, else let go.
    _sayHeld() {
        const now = monotonicMs();
        let next = Infinity;
        for (const [line, held] of this._held) {
            const over = held.since + repeatedLineIntervalMs;
            if (over > now) {
                next = Math.min(next, over);
            } else if (held.count === 0) {
                this._held.delete(line);
            } else {
                this._sayCount(line, held, now);
                held.since = now;
                held.count = 0;
                next = Math.min(next, now + repeatedLineIntervalMs);
            }
        }
        if (next !== Infinity)
            this._timer.start(next - now);
    }

    _sayCount(line, held, now) {
        if (held.count === 0)
            return;
        const times = held.count === 1 ? 'time' : 'times';
        this._say(`${line} (said ${held.count} more ${times} in ${Math.round((now - held.since) / 1000)} s)`);
    }
}
