// How the extension says a line that comes again and again: at once, then at most once per interval with
// how often it came, on a clock and timers played by the test. Usage: node RepeatedLinesTests.mjs <the
// extension's source folder>.

import assert from 'node:assert/strict';

import {runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];
const refused = 'no Hello: bridge.json is not a plain file';

// Lines said through RepeatedLines as `play` says them, time passing by the millisecond as it asks; what
// reached the log.
function said(play) {
    const world = shell(source, ['RepeatedLines.js'], ['RepeatedLines']);
    const log = [];
    const lines = new world.RepeatedLines(line => log.push(line));
    const pass = ms => {
        for (let passed = 0; passed < ms; passed++)
            world.passMs(1);
    };
    play({lines, pass, world});
    return {log, world};
}

const stories = [
    {name: 'a line said once is said at once', play: () => {
        const {log} = said(({lines}) => lines.say(refused));
        assert.deepEqual(log, [refused]);
    }},
    {name: 'a line said 800 times a second for 25 s is said once, then once every 10 s with its count', play: () => {
        const {log} = said(({lines, pass}) => {
            for (let second = 0; second < 25; second++) {
                for (let time = 0; time < 800; time++)
                    lines.say(refused);
                pass(1000);
            }
            pass(20000);
        });
        assert.deepEqual(log, [refused, `${refused} (said 7999 more times in 10 s)`,
            `${refused} (said 8000 more times in 10 s)`, `${refused} (said 4000 more times in 10 s)`]);
    }},
    {name: 'other lines are said at once meanwhile', play: () => {
        const {log} = said(({lines}) => {
            lines.say(refused);
            lines.say(refused);
            lines.say('stopped: the extension was disabled');
        });
        assert.deepEqual(log, [refused, 'stopped: the extension was disabled']);
    }},
    {name: 'a line that stopped coming for an interval is said at once when it comes again', play: () => {
        const {log} = said(({lines, pass}) => {
            lines.say(refused);
            pass(20000);
            lines.say(refused);
        });
        assert.deepEqual(log, [refused, refused]);
    }},
    {name: 'stopped, it says the counts it held and leaves no timer', play: () => {
        const {log, world} = said(({lines, pass}) => {
            lines.say(refused);
            lines.say(refused);
            pass(2000);
            lines.stop();
        });
        assert.deepEqual(log, [refused, `${refused} (said 1 more time in 2 s)`]);
        assert.equal(world.timers.size, 0);
    }},
];

runStories(stories, story => story.play());
