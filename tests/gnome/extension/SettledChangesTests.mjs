// How the extension takes the run file's changes: once it has been left alone for a moment, however fast
// another program replaces it, on a file monitor, a clock and timers played by the test. Usage: node
// SettledChangesTests.mjs <the extension's source folder>.

import assert from 'node:assert/strict';

import {Monitor, runStories, shell} from './PlayedShell.mjs';

const source = process.argv[2];

// The monitor changed at each of `changes` (ms, in order), then time passed to `until`: when the file was
// read, and how many callbacks the changes took.
function played(changes, until, after = () => {}) {
    const world = shell(source, ['SettledChanges.js'], ['SettledChanges']);
    const monitor = new Monitor();
    const reads = [];
    const settled = new world.SettledChanges(monitor, () => reads.push(world.now / 1000));
    for (const at of changes) {
        world.passMs(at - world.now / 1000);
        monitor.change();
    }
    after({world, monitor, settled});
    while (world.now / 1000 < until)
        world.passMs(1);
    return {reads, callbacks: monitor.callbacks, world, monitor};
}

// 800 changes a second for `seconds`.
function churn(seconds) {
    return Array.from({length: 800 * seconds}, (_, index) => index * 1.25);
}

const stories = [
    {name: 'one change is read once, a moment after it', play: () => {
        const {reads} = played([0], 2000);
        assert.equal(reads.length, 1);
        assert.ok(reads[0] >= 150 && reads[0] <= 301, `read after ${reads[0]} ms`);
    }},
    {name: 'changes a second apart are each read', play: () => {
        const {reads} = played([0, 1000, 2000], 4000);
        assert.equal(reads.length, 3);
    }},
    {name: 'a burst of changes is read once', play: () => {
        const {reads} = played([0, 10, 20, 30, 100, 200], 2000);
        assert.equal(reads.length, 1);
    }},
    {name: 'a churn of 800 changes a second is read about once a second, with a few callbacks, and once more ' +
        'a moment after it ends', play: () => {
        const changes = churn(10);
        const last = changes.at(-1);
        const {reads, callbacks} = played(changes, last + 2000);
        const during = reads.filter(at => at <= last);
        assert.ok(during.length >= 9 && during.length <= 11, `read ${during.length} times in 10 s`);
        assert.ok(callbacks <= 100, `${callbacks} callbacks for ${changes.length} changes`);
        assert.equal(reads.length, during.length + 1);
        assert.ok(reads.at(-1) - last <= 301, `read ${reads.at(-1) - last} ms after the churn`);
    }},
    {name: 'stopped, it reads nothing more and leaves no timer, handler or watch behind', play: () => {
        const {reads, world, monitor} = played([0, 1], 2000, ({settled}) => settled.stop());
        assert.deepEqual(reads, []);
        assert.equal(world.timers.size, 0);
        assert.equal(monitor.connected, 0);
        assert.ok(monitor.cancelled);
    }},
];

runStories(stories, story => story.play());
