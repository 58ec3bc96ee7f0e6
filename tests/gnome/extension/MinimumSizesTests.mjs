// How the extension learns the smallest frame a client accepts, without a shell: its parts run on windows,
// a clock and timers played by the test, which moves time on by hand. Usage: node MinimumSizesTests.mjs
// <the extension's source folder>.

import assert from 'node:assert/strict';

import {Window, runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];

// A learner with a window, and what it told of the window's changes.
function learner(window) {
    const world = shell(source, ['Compatibility.js', 'MinimumSizes.js'], ['MinimumSizes']);
    const told = [];
    const sizes = new world.MinimumSizes(new Map(), learned => told.push(learned.get_id()),
        candidate => candidate.settled);
    const answer = (width, height) => {
        window.frame = {...window.frame, width, height};
        sizes.resized(window);
    };
    // Copied out of the parts' own realm, to compare as plain objects.
    return {world, sizes, told, answer, smallest: () => ({...sizes.of(window)})};
}

// Each story: what Quillmere asked and how the client answered, and the smallest size told after.
const stories = [
    {
        name: 'a client that keeps a wider frame than asked teaches that width',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(526, 600);
        },
        smallest: {width: 526, height: 0},
    },
    {
        name: 'a terminal that rounds the frame to its cells teaches nothing',
        window: () => new Window(1, 742, 427),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 523, height: 948});
            answer(526, 955);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a window at its smallest already, which Mutter leaves as it is, teaches its frame once the ' +
            'wait is over and its client has answered a ping',
        window: () => new Window(1, 700, 339),
        play: ({sizes, world}, window) => {
            sizes.asked(window, {width: 523, height: 948});
            world.passMs(1000);
            assert.equal(window.pings, 1, 'not pinged once the wait was over');
            assert.deepEqual({...sizes.of(window)}, {width: 0, height: 0},
                'learned before the ping was answered');
            world.passMs(5499);
            assert.deepEqual({...sizes.of(window)}, {width: 0, height: 0},
                'learned before the ping was answered');
            world.passMs(1);
        },
        smallest: {width: 700, height: 0},
    },
    {
        name: 'a stopped client, silent as one at its smallest, teaches nothing, however long it stays so',
        window: () => new Window(1, 1580, 980),
        play: ({sizes, world}, window) => {
            window.stopped = true;
            sizes.asked(window, {width: 785, height: 980});
            world.passMs(60000);
            sizes.asked(window, {width: 785, height: 980});
            world.passMs(60000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a client that goes on after a stop answers its latest request, which teaches nothing',
        window: () => new Window(1, 1580, 980),
        play: ({sizes, world, answer}, window) => {
            window.stopped = true;
            sizes.asked(window, {width: 785, height: 980});
            world.passMs(40000);
            window.stopped = false;
            answer(785, 980);
            world.passMs(60000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'on GNOME 43, which reads a client\'s is_alive false whatever it is, a window that drew a size of ' +
            'its own and then stands at its smallest teaches its frame once the wait and the ping are over',
        window: () => new Window(1, 800, 339),
        play: ({sizes, world, answer}, window) => {
            window.readsAlive = false;
            sizes.asked(window, {width: 650, height: 339});
            answer(650, 339);
            sizes.asked(window, {width: 523, height: 339});
            world.passMs(1000);
            assert.equal(window.pings, 1, 'not pinged once the wait was over');
            world.passMs(5500);
        },
        smallest: {width: 650, height: 0},
    },
    {
        name: 'on GNOME 43, a client stopped after it drew a size of its own teaches nothing from its silence',
        window: () => new Window(1, 800, 339),
        play: ({sizes, world, answer}, window) => {
            window.readsAlive = false;
            sizes.asked(window, {width: 650, height: 339});
            answer(650, 339);
            window.stopped = true;
            sizes.asked(window, {width: 523, height: 339});
            world.passMs(1000);
            world.passMs(60000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a shell that cannot ping learns nothing from silence',
        window: () => {
            const window = new Window(1, 700, 339);
            window.check_alive = undefined;
            return window;
        },
        play: ({sizes, world}, window) => {
            sizes.asked(window, {width: 523, height: 948});
            world.passMs(60000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a late answer to an earlier request is no refusal of the latest, which is answered after it',
        window: () => new Window(1, 200, 159),
        play: ({sizes, answer, world}, window) => {
            sizes.asked(window, {width: 1580, height: 948});
            sizes.asked(window, {width: 781, height: 948});
            world.passMs(900);
            answer(1580, 948);
            world.passMs(900);
            answer(781, 948);
            world.passMs(10000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a frame that moved on while the latest request went unanswered teaches nothing from the silence',
        window: () => new Window(1, 200, 159),
        play: ({sizes, answer, world}, window) => {
            sizes.asked(window, {width: 781, height: 948});
            answer(900, 948);
            sizes.asked(window, {width: 600, height: 948});
            window.frame = {...window.frame, width: 1000};
            world.passMs(10000);
        },
        smallest: {width: 900, height: 0},
    },
    {
        name: 'the wait follows the slowest answer seen, so that a busy client is not taken for one that ' +
            'refuses',
        window: () => new Window(1, 800, 339),
        play: ({sizes, answer, world}, window) => {
            sizes.asked(window, {width: 1200, height: 339});
            world.passMs(1500);
            answer(1200, 339);
            sizes.asked(window, {width: 600, height: 339});
            world.passMs(4000);
            answer(600, 339);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a window seen narrower than what was learned lowers it',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(526, 600);
            answer(480, 600);
        },
        smallest: {width: 480, height: 0},
    },
    {
        name: 'a window that is full screen, maximized or in the user\'s hands teaches nothing',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            window.settled = false;
            answer(1600, 1000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a window the user resizes by hand teaches nothing of the size the hand left it in, which its ' +
            'client draws after it is let go, with a frame asked meanwhile',
        window: () => new Window(1, 1580, 471),
        play: ({sizes, answer, world}, window) => {
            window.settled = false;
            sizes.inUsersHands(window);
            sizes.asked(window, {width: 1580, height: 797});
            window.settled = true;
            answer(1580, 923);
            sizes.asked(window, {width: 1580, height: 795});
            world.passMs(10000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a window at its smallest already, asked the same frame again and again as it stands off it, ' +
            'teaches its frame once the first wait is over and its client has answered a ping',
        window: () => new Window(1, 200, 968),
        play: ({sizes, world}, window) => {
            sizes.asked(window, {width: 100, height: 968});
            for (const ms of [500, 500, 1000]) {
                world.passMs(ms);
                sizes.asked(window, {width: 100, height: 968});
            }
            assert.equal(window.pings, 1, 'the wait started over at each ask');
            world.passMs(5500);
        },
        smallest: {width: 200, height: 0},
    },
    {
        name: 'a window the user\'s hand drops into a tile narrower than its client allows teaches the width ' +
            'it shrank to once it has kept it through the wait and its client has answered a ping',
        window: () => new Window(1, 919, 968),
        play: ({sizes, world, answer}, window) => {
            sizes.inUsersHands(window);
            sizes.asked(window, {width: 147, height: 968});
            answer(200, 968);
            assert.deepEqual({...sizes.of(window)}, {width: 0, height: 0}, 'learned on its way to the tile');
            world.passMs(1000);
            world.passMs(5500);
        },
        smallest: {width: 200, height: 0},
    },
    {
        name: 'a window let go by the user\'s hand whose client draws a size asked while it was held, on its ' +
            'way to the tile asked after, teaches nothing',
        window: () => new Window(1, 1580, 842),
        play: ({sizes, world, answer}, window) => {
            sizes.inUsersHands(window);
            sizes.asked(window, {width: 1580, height: 795});
            answer(1580, 827);
            answer(1580, 795);
            world.passMs(60000);
        },
        smallest: {width: 0, height: 0},
    },
    {
        name: 'a window let go by the user\'s hand that already stands at its smallest teaches its frame once ' +
            'the wait is over and its client has answered a ping',
        window: () => new Window(1, 200, 968),
        play: ({sizes, world}, window) => {
            sizes.inUsersHands(window);
            sizes.asked(window, {width: 147, height: 968});
            world.passMs(1000);
            assert.equal(window.pings, 1, 'not pinged once the wait was over');
            world.passMs(5500);
        },
        smallest: {width: 200, height: 0},
    },
    {
        name: 'a window let go by the user\'s hand and seen as asked again teaches what its client keeps after',
        window: () => new Window(1, 1580, 471),
        play: ({sizes, answer}, window) => {
            sizes.inUsersHands(window);
            answer(1580, 923);
            sizes.asked(window, {width: 1580, height: 795});
            answer(1580, 795);
            sizes.asked(window, {width: 1580, height: 400});
            answer(1580, 600);
        },
        smallest: {width: 0, height: 600},
        told: 1,
    },
    {
        name: 'where the shell tells what the client declared, that is told, as a frame',
        window: () => new Window(1, 800, 600, {width: 526, height: 200}),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(700, 600);
        },
        smallest: {width: 526, height: 200},
    },
    // Quillmere asks a window afresh (retile, balance): what was learned wrongly goes, and is told.
    {
        name: 'a size learned of a client that needs less by now is forgotten as the window is asked afresh',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(526, 600);
            assert.equal(sizes.isLearned(window), true, 'not told as learned');
            sizes.forgetLearned(window);
            assert.equal(sizes.isLearned(window), false, 'told as learned once forgotten');
        },
        smallest: {width: 0, height: 0},
        told: 2,
    },
    {
        name: 'once forgotten, the answer to the next request teaches anew',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(526, 600);
            sizes.forgetLearned(window);
            sizes.asked(window, {width: 300, height: 600});
            answer(450, 600);
        },
        smallest: {width: 450, height: 0},
        told: 3,
    },
    {
        name: 'a late answer to a request made before the forgetting is no refusal of the one after',
        window: () => new Window(1, 800, 600),
        play: ({sizes, answer}, window) => {
            sizes.asked(window, {width: 391, height: 600});
            answer(526, 600);
            sizes.asked(window, {width: 1000, height: 600});
            sizes.forgetLearned(window);
            sizes.asked(window, {width: 500, height: 600});
            answer(1000, 600);
            answer(500, 600);
        },
        smallest: {width: 0, height: 0},
        told: 2,
    },
    {
        name: 'what the client declares stays when the window is asked afresh',
        window: () => new Window(1, 800, 600, {width: 526, height: 200}),
        play: ({sizes}, window) => {
            assert.equal(sizes.isLearned(window), false, 'a declared size told as learned');
            sizes.forgetLearned(window);
        },
        smallest: {width: 526, height: 200},
        told: 0,
    },
];

runStories(stories, story => {
    const window = story.window();
    const world = learner(window);
    story.play(world, window);
    assert.deepEqual(world.smallest(), story.smallest);
    if (story.told !== undefined) {
        assert.equal(world.told.length, story.told, 'what was learned and forgotten was told as it changed');
        return;
    }
    const learnedAnything = story.smallest.width > 0 && !window.get_min_size;
    assert.equal(world.told.length > 0, learnedAnything, 'what was learned was told as it changed');
});
