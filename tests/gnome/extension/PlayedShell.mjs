// The shell as the extension's parts see it, played by a test: windows, a clock and timers that run when the
// test moves time on by hand.

import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

// A clock in microseconds, timers that run when the test moves time on past them, and the log. `parts` are the extension's files to load from the folder `source`; `classes` the names they define, which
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
        bridgeLog: text => world.logged.push(text),
    });
    const joined = parts.map(name => fs.readFileSync(path.join(source, name), 'utf8')).join('\n');
    Object.assign(world, vm.runInContext(`${joined}\n({${classes.join(', ')}});`, context));
    return world;
}

// A client's window as Mutter has it: its frame, which the test sets as the client answers, and, where
// `declared` is given, the smallest size the shell tells (GNOME 50), in the client's rectangle with 20 points
// of shadow on each side.
export class Window {
    constructor(id, width, height, declared = null) {
        this._id = id;
        this.frame = {x: 0, y: 0, width, height};
        this.settled = true;
        if (declared)
            this.get_min_size = () => [true, declared.width + 40, declared.height + 40];
    }

    get_id() {
        return this._id;
    }

    get_frame_rect() {
        return {...this.frame};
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
