// How the extension reads the run file: only the file of the user's alone that stands at its path, never
// through a link, never waiting on a FIFO, never a large one, and only the very file it checked, whatever is
// put in its place in between. On the real file system, through GIO as played by node. Usage: node
// RunFileTests.mjs <the extension's source folder>.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {files, runStories} from './PlayedShell.mjs';

const source = process.argv[2];
const connection = ':1.42';
const token = 'a'.repeat(64);
const runText = `${JSON.stringify({connection, token})}\n`;

// A runtime folder of the story's own with the run folder in it, 0700, and the extension's reading of it.
function runtime() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-run-file-'));
    const run = path.join(folder, 'quillmere');
    fs.mkdirSync(run, {mode: 0o700});
    const world = files(source, ['RunFile.js'], ['readRunFile'], folder);
    const file = path.join(run, 'bridge.json');
    const write = (text, mode = 0o600, at = file) => {
        fs.writeFileSync(at, text, {mode});
        fs.chmodSync(at, mode);
    };
    const fifo = at => execFileSync('mkfifo', ['-m', '600', at]);
    return {folder, run, file, world, write, fifo, done: () => fs.rmSync(folder, {recursive: true})};
}

const stories = [
    {name: 'a file of the user\'s alone names the connection and the token', refused: null,
        plant: ({write}) => write(runText)},
    {name: 'no file means no Quillmere runs', missing: true, plant: () => {}},
    {name: 'a link to such a file is not read', refused: 'is not a plain file',
        plant: ({write, file, folder}) => {
            write(runText, 0o600, path.join(folder, 'elsewhere.json'));
            fs.symlinkSync(path.join(folder, 'elsewhere.json'), file);
        }},
    {name: 'a FIFO is not opened', refused: 'is not a plain file', plant: ({fifo, file}) => fifo(file)},
    {name: 'a file open to other users is not read', refused: 'is open to other users',
        plant: ({write}) => write(runText, 0o644)},
    {name: 'a file larger than a run file is not read', refused: 'is larger than a run file',
        plant: ({write}) => write(' '.repeat(4097))},
    {name: 'a folder open to other users is not read from', refused: 'is open to other users',
        plant: ({write, run}) => {
            write(runText);
            fs.chmodSync(run, 0o755);
        }},
    {name: 'a FIFO put in the file\'s place after the check is opened at once and refused',
        refused: 'was replaced while it was opened',
        plant: ({write, fifo, file, folder, world}) => {
            write(runText);
            world.beforeOpen = () => {
                fifo(path.join(folder, 'fifo'));
                fs.renameSync(path.join(folder, 'fifo'), file);
            };
        }},
    {name: 'a link put in the file\'s place after the check is found out', refused: 'was replaced while it was opened',
        plant: ({write, file, folder, world}) => {
            write(runText);
            write(JSON.stringify({connection: ':1.666', token: 'b'.repeat(64)}), 0o600, path.join(folder, 'other.json'));
            world.beforeOpen = () => {
                fs.symlinkSync(path.join(folder, 'other.json'), path.join(folder, 'link'));
                fs.renameSync(path.join(folder, 'link'), file);
            };
        }},
    {name: 'a file that grew past a run file\'s size after the check is not read', refused: 'is larger than a run file',
        plant: ({write, file, world}) => {
            write(runText);
            world.beforeOpen = () => fs.appendFileSync(file, ' '.repeat(4097));
        }},
];

runStories(stories, story => {
    const played = runtime();
    try {
        story.plant(played);
        // As plain data, whatever realm it was made in.
        const read = JSON.parse(JSON.stringify(played.world.readRunFile()));
        if (story.missing)
            assert.deepEqual(read, {missing: true});
        else if (story.refused === null)
            assert.deepEqual(read, {connection, token});
        else
            assert.ok(read.refusal?.endsWith(story.refused), JSON.stringify(read));
    } finally {
        played.done();
    }
});
