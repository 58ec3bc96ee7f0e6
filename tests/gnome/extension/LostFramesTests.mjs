// How the extension asks again a frame Mutter lost, without a shell: the part runs on a window, a clock and
// timers played by the test. Usage: node LostFramesTests.mjs <the extension's source folder>.

import assert from 'node:assert/strict';

import {Window, runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];
const before = {x: 409, y: 42, width: 282, height: 948};
const latest = {x: 309, y: 42, width: 382, height: 948};

// A window of 200 × 159 that Quillmere asks for frames, each placed by the shell; `answers(frame, placed)`
// turns a frame placed again into the window's own, as Mutter and the client would, or loses it (null).
function laidOut(answers) {
    const world = shell(source, ['WindowTries.js', 'LostFrames.js'], ['LostFrames']);
    const window = new Window(1, 200, 159);
    const placedAgain = [];
    const frames = new world.LostFrames((_, frame) => {
        placedAgain.push(frame);
        const answer = answers(frame, placedAgain.length);
        if (answer)
            take(answer);
    }, played => played.settled);
    const take = frame => {
        window.frame = {...frame};
        frames.changed(window);
    };
    const pass = ms => {
        for (let passed = 0; passed < ms; passed += 50)
            world.passMs(Math.min(50, ms - passed));
    };
    // The frame before taken, and the latest asked.
    const onTheFrameBefore = () => {
        frames.asking(window, before);
        take(before);
        frames.asking(window, latest);
    };
    return {world, pass, window, take, onTheFrameBefore, placedAgain, frames};
}

const stories = [
    {
        name: 'frames taken as asked are never placed again',
        answers: frame => frame,
        play: ({pass, take, onTheFrameBefore}) => {
            onTheFrameBefore();
            pass(100);
            take(latest);
            pass(5000);
        },
        placedAgain: 0,
    },
    {
        name: 'a window left on the frame before is placed again once it stood still, and not after it took it',
        answers: frame => frame,
        play: ({pass, onTheFrameBefore, placedAgain}) => {
            onTheFrameBefore();
            pass(450);
            assert.equal(placedAgain.length, 0, 'placed again before the window stood still');
            pass(5000);
        },
        placedAgain: 1,
    },
    {
        name: 'a late answer to the frame before, after the latest was asked, is followed by the latest',
        answers: frame => frame,
        play: ({pass, take, window, frames}) => {
            frames.asking(window, before);
            frames.asking(window, latest);
            pass(300);
            take(before);
            pass(5000);
        },
        placedAgain: 1,
    },
    {
        name: 'a window that kept the size it opened with at the place asked is placed again',
        standsOn: {...latest, width: 200, height: 159},
        placedAgain: 1,
    },
    {
        name: 'a window the ask left where it stood is placed again',
        standsOn: {x: 0, y: 0, width: 200, height: 159},
        placedAgain: 1,
    },
    {
        name: 'a window Mutter put elsewhere in the size it had (off a monitor that went) is left there',
        standsOn: {x: 1525, y: 10, width: 200, height: 159},
        placedAgain: 0,
    },
    {
        name: 'a frame lost every time is asked again three times at most',
        answers: () => null,
        play: ({pass, onTheFrameBefore}) => {
            onTheFrameBefore();
            pass(60000);
        },
        placedAgain: 3,
    },
    {
        name: 'a client that keeps a larger size at the place asked has answered',
        standsOn: {...latest, width: 700},
        placedAgain: 0,
    },
    {
        name: 'a terminal that keeps a size up to half a cell smaller has answered',
        standsOn: {...latest, width: latest.width - 9, height: latest.height - 12},
        placedAgain: 0,
    },
    {
        name: 'a window maximized since is left as it is',
        answers: frame => frame,
        play: ({pass, take, window, frames}) => {
            frames.asking(window, latest);
            window.settled = false;
            take({x: 0, y: 32, width: 1600, height: 968});
            pass(5000);
        },
        placedAgain: 0,
    },
    {
        name: 'the user\'s hold on the window ends the tries',
        answers: () => null,
        play: ({pass, frames, onTheFrameBefore}) => {
            onTheFrameBefore();
            pass(600);
            frames.forget('1');
            pass(60000);
        },
        placedAgain: 1,
    },
];

// The latest asked, and the window on another frame at once: the client's answer, or what Mutter left.
function standing(frame) {
    return ({pass, take, window, frames}) => {
        frames.asking(window, latest);
        take(frame);
        pass(5000);
    };
}

runStories(stories, story => {
    const played = laidOut(story.answers || (frame => frame));
    (story.play || standing(story.standsOn))(played);
    assert.equal(played.placedAgain.length, story.placedAgain, 'how many times a frame was placed again');
    assert.ok(played.placedAgain.every(frame => frame === latest), 'placed another frame than the latest');
    assert.equal(played.world.timers.size, 0, 'a timer still runs');
    assert.equal(played.world.logged.length, story.placedAgain, 'not every frame placed again was logged');
});
