// How the extension asks again a frame Mutter lost while the client answered the one before late, without a
// shell: the part runs on a window, a clock and timers played by the test. Usage: node LostFramesTests.mjs
// <the extension's source folder>.

import assert from 'node:assert/strict';

import {Window, runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];
const before = {x: 409, y: 42, width: 282, height: 948};
const latest = {x: 309, y: 42, width: 382, height: 948};

// A window Quillmere asks for `before` and then `latest`, each placed by the shell; `answers(frame, placed)`
// turns a frame placed again into the window's own, as Mutter and the client would, or loses it (null).
function laidOut(answers) {
    const world = shell(source, ['WindowTries.js', 'LostFrames.js'], ['LostFrames']);
    const window = new Window(1, 500, 948);
    const placedAgain = [];
    const frames = new world.LostFrames((_, frame) => {
        placedAgain.push(frame);
        const answer = answers(frame, placedAgain.length);
        if (answer)
            take(answer);
    });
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
        frames.asked(window, before);
        take(before);
        frames.asked(window, latest);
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
            frames.asked(window, before);
            frames.asked(window, latest);
            pass(300);
            take(before);
            pass(5000);
        },
        placedAgain: 1,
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
        answers: frame => frame,
        play: ({pass, take, window, frames}) => {
            frames.asked(window, latest);
            take(latest);
            frames.asked(window, before);
            take({...before, width: 300});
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

runStories(stories, story => {
    const played = laidOut(story.answers);
    story.play(played);
    assert.equal(played.placedAgain.length, story.placedAgain, 'how many times a frame was placed again');
    assert.ok(played.placedAgain.every(frame => frame === latest), 'placed another frame than the latest');
    assert.equal(played.world.timers.size, 0, 'a timer still runs');
    assert.equal(played.world.logged.length, story.placedAgain, 'not every frame placed again was logged');
});
