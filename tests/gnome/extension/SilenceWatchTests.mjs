// How the extension's watchdog tells a session that lost an answer from a quiet one: Quillmere answers the
// held poll every 3 s, on a clock and timers played by the test. Usage: node SilenceWatchTests.mjs <the
// extension's source folder>.

import assert from 'node:assert/strict';

import {runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];

// A watch started at 0 over `play`, which passes time by the second and says when Quillmere answered; the
// times (in s) it took Quillmere for silent, and the watch.
function watched(play) {
    const world = shell(source, ['SilenceWatch.js'], ['SilenceWatch']);
    const silent = [];
    const watch = new world.SilenceWatch(() => silent.push(world.now / 1e6));
    const pass = (seconds, answerEvery = null) => {
        for (let second = 1; second <= seconds; second++) {
            world.passMs(1000);
            if (answerEvery && second % answerEvery === 0)
                watch.heard();
        }
    };
    watch.start();
    play({watch, pass, world});
    return {silent, world};
}

const stories = [
    {name: 'a quiet session whose poll is answered every 3 s is never taken for silent', play: () => {
        const {silent} = watched(({pass}) => pass(120, 3));
        assert.deepEqual(silent, []);
    }},
    {name: 'an answer lost is noticed within 10 s, and then after twice as long each time', play: () => {
        const {silent} = watched(({pass}) => {
            pass(9, 3);
            pass(100);
        });
        assert.deepEqual(silent, [19, 39, 69, 99]);
    }},
    {name: 'heard again, the limit is 10 s again', play: () => {
        const {silent} = watched(({pass, watch}) => {
            pass(15);
            watch.heard();
            pass(10);
        });
        assert.deepEqual(silent, [10, 25]);
    }},
    {name: 'a shell stopped for 40 s is not silence: the answers it has not read yet come first', play: () => {
        const {silent} = watched(({pass, world, watch}) => {
            pass(6, 3);
            world.now += 40e6;
            pass(1);
            watch.heard();
            pass(9, 3);
        });
        assert.deepEqual(silent, []);
    }},
    {name: 'stopped, it leaves no timer, and an answer told after does not start it again', play: () => {
        const {silent, world} = watched(({pass, watch}) => {
            pass(3);
            watch.stop();
            watch.heard();
            pass(30);
        });
        assert.deepEqual(silent, []);
        assert.equal(world.timers.size, 0);
    }},
];

runStories(stories, story => story.play());
