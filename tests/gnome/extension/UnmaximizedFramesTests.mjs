// How the extension asks again a frame Mutter lost while it unmaximized the window, without a shell: the
// part runs on a window, a clock and timers played by the test. Usage: node UnmaximizedFramesTests.mjs <the
// extension's source folder>.

import assert from 'node:assert/strict';

import {Window, runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];
const asked = {x: 6, y: 38, width: 1588, height: 956};

// A maximized panel's window and the frames placed, which `answers(frame, placed)` turns into the window's
// own, as Mutter and the client would; a frame it answers with null is lost without a change to see.
function unmaximizing(answers) {
    const world = shell(source, ['WindowTries.js', 'UnmaximizedFrames.js'], ['UnmaximizedFrames']);
    const window = new Window(1, 1600, 968);
    const placed = [];
    const frames = new world.UnmaximizedFrames((_, frame) => {
        placed.push(frame);
        const answer = answers(frame, placed.length);
        if (answer) {
            window.frame = answer;
            frames.resized(window);
        }
    });
    // Time goes on in steps, as each step runs a timer due at most once.
    const pass = ms => {
        for (let passed = 0; passed < ms; passed += 50)
            world.passMs(Math.min(50, ms - passed));
    };
    return {world, pass, window, placed, frames};
}

const stories = [
    {
        name: 'a frame taken at once is placed once',
        answers: frame => ({...frame}),
        play: ({pass}) => pass(5000),
        placed: 1,
    },
    {
        name: 'a frame lost for the unmaximized size is placed again as that size comes',
        answers: (frame, count) => (count === 1 ? {x: 6, y: 38, width: 1431, height: 861} : {...frame}),
        play: ({pass}) => pass(5000),
        placed: 2,
    },
    {
        name: 'a late answer to the unmaximize that takes the window back is followed by the frame again',
        answers: frame => ({...frame}),
        play: ({pass, window, frames}) => {
            pass(100);
            window.frame = {x: 0, y: 32, width: 1431, height: 861};
            frames.resized(window);
            pass(5000);
        },
        placed: 2,
    },
    {
        name: 'a frame lost without a change to see is placed again after a while',
        answers: (frame, count) => (count === 1 ? null : {...frame}),
        play: ({pass, placed}) => {
            pass(249);
            assert.equal(placed.length, 1, 'placed again before the wait was over');
            pass(5000);
        },
        placed: 2,
    },
    {
        name: 'a client that never takes the frame is left with its own after ten seconds, asked every ' +
            'quarter of a second',
        answers: () => null,
        play: ({pass}) => pass(60000),
        placed: 41,
    },
    {
        name: 'the user\'s hold on the window ends the tries',
        answers: () => null,
        play: ({pass, frames}) => {
            pass(300);
            frames.forget('1');
            pass(60000);
        },
        placed: 2,
    },
];

runStories(stories, story => {
    const played = unmaximizing(story.answers);
    played.frames.ask(played.window, asked);
    story.play(played);
    assert.equal(played.placed.length, story.placed, 'how many times the frame was placed');
    assert.ok(played.placed.every(frame => frame === asked), 'placed another frame than asked');
    assert.equal(played.world.timers.size, 0, 'a timer still runs');
});
