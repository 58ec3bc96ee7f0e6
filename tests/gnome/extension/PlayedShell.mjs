// The shell as the extension's parts see it, played by a test: windows, a clock and timers that run when the
// test moves time on by hand.

import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

// A clock in microseconds, timers that run when the test moves time on past them, and the log, with what
// the parts lean on from Support.js and BridgeSession.js. `parts` are the extension's files to load from the folder `source`; `classes` the names they define, which
// the world returned holds.
export function shell(source, parts, classes) {
    const world = {now: 0, timers: new Set(), logged: []};
    class Timer {
        constructor(callback) {
            this._callback = callback;
            this._due = null;
        }

        get active() {
            return this._due !== null;
        }

        start(ms) {
            this._due = world.now + ms * 1000;
            world.timers.add(this);
        }

        stop() {
            this._due = null;
            world.timers.delete(this);
        }

        runIfDue() {
            if (this._due !== null && this._due <= world.now) {
                this.stop();
                this._callback();
            }
        }
    }
    world.passMs = ms => {
        world.now += ms * 1000;
        for (const timer of [...world.timers])
            timer.runIfDue();
    };
    const context = vm.createContext({
        Timer,
        GLib: {get_monotonic_time: () => world.now},
        monotonicMs: () => world.now / 1000,
        guarded: callback => callback,
        bridgeGivesUpAfterMs: 30000,
        bridgeLog: text => world.logged.push(text),
        Meta: {prefs_get_check_alive_timeout: () => world.checkAliveMs, WindowClientType: {WAYLAND: 0, X11: 1}},
        global: {display: {get_current_time_roundtrip: () => Math.floor(world.now / 1000)}},
    });
    // The shell's check-alive timeout.
    world.checkAliveMs = 5000;
    const joined = parts.map(name => fs.readFileSync(path.join(source, name), 'utf8')).join('\n');
    Object.assign(world, vm.runInContext(`${joined}\n({${classes.join(', ')}});`, context));
    return world;
}

// A Gio.FileMonitor as a part connects to it, whose changes the test makes: how many callbacks its
// handlers had, and whether it was cancelled.
export class Monitor {
    constructor() {
        this._handlers = new Map();  // id -> {callback, blocked}
        this._next = 1;
        this.callbacks = 0;
        this.cancelled = false;
    }

    connect(signal, callback) {
        this._handlers.set(this._next, {callback, blocked: false});
        return this._next++;
    }

    disconnect(id) {
        this._handlers.delete(id);
    }

    block_signal_handler(id) {
        this._handlers.get(id).blocked = true;
    }

    unblock_signal_handler(id) {
        this._handlers.get(id).blocked = false;
    }

    cancel() {
        this.cancelled = true;
    }

    get connected() {
        return this._handlers.size;
    }

    change() {
        for (const handler of [...this._handlers.values()]) {
            if (!handler.blocked) {
                this.callbacks++;
                handler.callback();
            }
        }
    }
}

// A client's window as Mutter has it: its frame, which the test sets as the client answers, and, where
// `declared` is given, the smallest size the shell tells (GNOME 50), in the client's rectangle with 20 points
// of shadow on each side.
export class Window {
    constructor(id, width, height, declared = null) {
        this._id = id;
        this.frame = {x: 0, y: 0, width, height};
        this.settled = true;
        // A stopped client answers no ping; Mutter tells it so once the ping has gone unanswered, and tells
        // each change of it. GNOME 43 reads it false whatever it is.
        this.stopped = false;
        this._alive = true;
        this.readsAlive = true;
        this.pings = 0;
        this._handlers = new Map();  // id -> [signal, callback]
        this._next = 1;
        if (declared)
            this.get_min_size = () => [true, declared.width + 40, declared.height + 40];
    }

    get_id() {
        return this._id;
    }

    get_frame_rect() {
        return {...this.frame};
    }

    get is_alive() {
        return this.readsAlive && this._alive;
    }

    check_alive() {
        this.pings++;
        if (this._alive === this.stopped) {
            this._alive = !this.stopped;
            for (const [signal, callback] of this._handlers.values()) {
                if (signal === 'notify::is-alive')
                    callback(this);
            }
        }
    }

    get_client_type() {
        return 0;
    }

    connect(signal, callback) {
        this._handlers.set(this._next, [signal, callback]);
        return this._next++;
    }

    disconnect(id) {
        this._handlers.delete(id);
    }

    frame_rect_to_client_rect(frame) {
        return {x: frame.x - 20, y: frame.y - 20, width: frame.width + 40, height: frame.height + 40};
    }
}

// Plays each story with `play(story)`, which throws where the story fails; tells how each went and exits
// with the outcome.
export function runStories(stories, play) {
    let failed = 0;
    for (const story of stories) {
        try {
            play(story);
            console.log(`ok: ${story.name}`);
        } catch (error) {
            failed++;
            console.log(`FAILED: ${story.name}\n${error.message}`);
        }
    }
    process.exit(failed === 0 ? 0 : 1);
}

// The extension's parts that read files, on the real file system through GIO and GLib as the shell gives them,
// played by node: `parts` are loaded from `source`, and the world returned holds the functions named in
// `functions`. The user's runtime folder is `runtime`. `world.beforeOpen`, when set, runs just before a file
// is opened, as another program may act between a check and an open.
export function files(source, parts, functions, runtime) {
    const world = {beforeOpen: null};
    const typeOf = stats => {
        if (stats.isFile())
            return 1;
        if (stats.isDirectory())
            return 2;
        return stats.isSymbolicLink() ? 3 : 4;
    };
    const info = stats => ({
        get_file_type: () => typeOf(stats),
        get_size: () => stats.size,
        get_attribute_uint32: name => ({'unix::uid': stats.uid, 'unix::mode': stats.mode, 'unix::device': stats.dev})[name],
        get_attribute_uint64: name => ({'unix::inode': stats.ino})[name],
    });
    const GLib = {
        FileTest: {IS_SYMLINK: 2, EXISTS: 16},
        // EXISTS as access() tells, through links; IS_SYMLINK as the path stands.
        file_test: (file, test) => ((test & 16) !== 0 && fs.existsSync(file)) ||
            ((test & 2) !== 0 && fs.lstatSync(file, {throwIfNoEntry: false})?.isSymbolicLink() === true),
        build_filenamev: names => path.join(...names),
        get_user_runtime_dir: () => runtime,
    };
    const Gio = {
        FileType: {REGULAR: 1, DIRECTORY: 2, SYMBOLIC_LINK: 3, SPECIAL: 4},
        FileQueryInfoFlags: {NONE: 0, NOFOLLOW_SYMLINKS: 1},
        Credentials: class {
            get_unix_user() {
                return process.getuid();
            }
        },
        File: {
            new_for_path: file => ({
                query_info: (_, flags) => info((flags & 1) !== 0 ? fs.lstatSync(file) : fs.statSync(file)),
                // O_RDWR, as GIO opens it.
                open_readwrite: () => {
                    world.beforeOpen?.();
                    const descriptor = fs.openSync(file, 'r+');
                    return {
                        query_info: () => info(fs.fstatSync(descriptor)),
                        get_input_stream: () => ({
                            read_bytes: count => {
                                const buffer = new Uint8Array(count);
                                const read = fs.readSync(descriptor, buffer, 0, count, null);
                                return {toArray: () => buffer.slice(0, read)};
                            },
                        }),
                        close: () => fs.closeSync(descriptor),
                    };
                },
            }),
        },
    };
    const context = vm.createContext({GLib, Gio, TextDecoder});
    const joined = parts.map(name => fs.readFileSync(path.join(source, name), 'utf8')).join('\n');
    Object.assign(world, vm.runInContext(`${joined}\n({${functions.join(', ')}});`, context));
    return world;
}
