// How the extension writes a shortcut's keys as the shell's accelerator: by the key's code where Quillmere
// gives it, so that the shell grabs the key at that place whatever the keyboard layout, and by the key's name
// where it does not (an older Quillmere). Usage: node AcceleratorsTests.mjs <the extension's source folder>.

import assert from 'node:assert/strict';

import {runStories, shell} from './PlayedShell.mjs';

const {acceleratorOf} = shell(process.argv[2], ['Accelerators.js'], ['acceleratorOf']);

const cases = [
    {keys: 'Shift+Meta+;', keyCode: 47, accelerator: '<Shift><Super>0x2f'},
    {keys: 'Ctrl+Meta+`', keyCode: 49, accelerator: '<Control><Super>0x31'},
    {keys: 'Shift+Meta+2', keyCode: 11, accelerator: '<Shift><Super>0x0b'},
    {keys: 'Ctrl+Alt+Meta+Left', keyCode: 113, accelerator: '<Control><Alt><Super>0x71'},
    {keys: 'Meta+Esc', keyCode: 9, accelerator: '<Super>0x09'},
    {keys: 'Shift+Meta+;', keyCode: undefined, accelerator: '<Shift><Super>semicolon'},
    {keys: 'Meta+Y', keyCode: undefined, accelerator: '<Super>y'},
    {keys: 'Meta++', keyCode: undefined, accelerator: '<Super>plus'},
    {keys: 'Meta+Y', keyCode: '29', accelerator: '<Super>y'},
    {keys: 'Meta+Y', keyCode: 0, accelerator: '<Super>y'},
    {keys: 'Hyper+Y', keyCode: 29, accelerator: null},
    {keys: '', keyCode: 29, accelerator: null},
];

runStories(cases.map(({keys, keyCode, accelerator}) => ({
    name: `${JSON.stringify(keys)} with the key code ${JSON.stringify(keyCode)} is ${accelerator}`,
    play: () => assert.equal(acceleratorOf(keys, keyCode), accelerator),
})), story => story.play());
