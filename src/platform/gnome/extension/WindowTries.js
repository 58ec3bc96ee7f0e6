// The windows a part of the extension keeps asking a frame of, each with its timer, until the window takes
// it, the user takes hold of the window, or the window ends.
class WindowTries {
    constructor() {
        this._asked = new Map(); // id -> {window, timer, and what the part keeps}
    }

    has(id) {
        return this._asked.has(id);
    }

    forget(id) {
        const asked = this._asked.get(id);
        if (asked)
            asked.timer.stop();
        this._asked.delete(id);
    }

    stop() {
        for (const id of [...this._asked.keys()])
            this.forget(id);
    }
}
