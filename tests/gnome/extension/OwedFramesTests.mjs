// How the extension makes good a frame Mutter carried out at once as a move while an earlier resize was still
// out with the client, without a shell: a window, a clock and a timer played by the test. Usage: node
// OwedFramesTests.mjs <the extension's source folder>.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const source = process.argv[2];

// The parts on a clock in microseconds that the test moves on by hand; a started timer runs when the test
// says the shell went back to its loop.
function shell() {
    const world = {now: 0, pending: new Set()};
    class Timer {
        constructor(callback) {
            this._callback = callback;
        }

        get active() {
            return world.pending.has(this);
        }

        start() {
            world.pending.add(this);
        }

        stop() {
            world.pending.delete(this);
        }
    }
    world.idle = () => {
        for (const timer of [...world.pending]) {
            timer.stop();
            timer._callback();
        }
    };
    const context = vm.createContext({Timer, GLib: {get_monotonic_time: () => world.now}});
    const parts = ['MinimumSizes.js', 'OwedFrames.js']
        .map(name => fs.readFileSync(path.join(source, name), 'utf8')).join('\n');
    Object.assign(world, vm.runInContext(`${parts}\n({OwedFrames});`, context));
    return world;
}

// A window in the right column of three, as Mutter has it.
class Window {
    constructor() {
        this.frame = {x: 1069, y: 42, width: 521, height: 948};
    }

    get_id() {
        return 7;
    }

    get_frame_rect() {
        return {...this.frame};
    }
}

const column = {x: 1069, y: 42, width: 521, height: 948};
const quarter = {x: 807, y: 42, width: 389, height: 948};

// Each story: what Quillmere asked and what the client did, and the frames asked for again.
const stories = [
    {
        name: 'a move carried out at once and undone by the answer to an earlier resize is asked for again, once',
        play: ({owed, window}) => {
            owed.asking(window, column);
            window.frame = {...quarter};
            owed.resized(window);
        },
        again: [column],
    },
    {
        name: 'a frame of another size is awaited from the client, not owed',
        play: ({owed, window}) => {
            owed.asking(window, quarter);
            window.frame = {...quarter};
            owed.resized(window);
        },
        again: [],
    },
    {
        name: 'a window that stands where owed is left alone',
        play: ({owed, window}) => {
            owed.asking(window, {...column, x: 1000});
            window.frame = {...column, x: 1000};
            owed.resized(window);
        },
        again: [],
    },
    {
        name: 'a size changed after clients would have answered is the client\'s own',
        play: ({world, owed, window}) => {
            owed.asking(window, column);
            world.now += 6000 * 1000;
            window.frame = {...quarter};
            owed.resized(window);
        },
        again: [],
    },
    {
        name: 'a window in the user\'s hands is left to the user',
        play: ({owed, window}) => {
            owed.asking(window, column);
            owed.forget('7');
            window.frame = {...quarter};
            owed.resized(window);
        },
        again: [],
    },
];

let failed = 0;
for (const story of stories) {
    try {
        const world = shell();
        const window = new Window();
        const again = [];
        // As the extension does: the frame asked for again goes through the same request.
        const owed = new world.OwedFrames((asked, frame) => {
            again.push({...frame});
            owed.asking(asked, frame);
        });
        story.play({world, owed, window});
        world.idle();
        owed.resized(window);
        world.idle();
        assert.deepEqual(again, story.again);
        console.log(`ok: ${story.name}`);
    } catch (error) {
        failed++;
        console.log(`FAILED: ${story.name}\n${error.message}`);
    }
}
process.exit(failed === 0 ? 0 : 1);
