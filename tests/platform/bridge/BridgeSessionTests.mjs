// What the bridges' shared session tells Quillmere, and in which order, without a compositor: the test plays
// the compositor's side (its windows, timers that run when the test says) and Quillmere's (the calls, each
// answered at once but for the held poll). Usage: node BridgeSessionTests.mjs <BridgeProof.js> <BridgeSession.js>

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import vm from 'node:vm';

// A session that has said Hello and been accepted, over one window; `sent` gathers the events told, `calls`
// every call with its texts, and `poll` answers the poll held. The compositor is the test's, with what
// `differs` replaces or adds.
function session(differs = {}) {
    const world = {timers: [], sent: [], calls: [], window: {id: 'w', frame: {x: 5, y: 5, width: 790, height: 990}}};
    const compositor = {
        api: 'test',
        token: 'c'.repeat(64),
        call(method, args, onAnswer) {
            world.calls.push([method, ...args]);
            if (method === 'Hello')
                onAnswer(JSON.stringify({accepted: true, session: 's'}));
            else if (method === 'Events') {
                world.sent.push(...JSON.parse(args[1]));
                onAnswer('{}');
            } else if (method === 'NextRequests') {
                world.poll = requests => onAnswer(JSON.stringify(requests));
            }
        },
        // Runs when the test flushes, however long it was started for.
        timer(callback) {
            const timer = {
                active: false,
                start() {
                    timer.active = true;
                },
                stop() {
                    timer.active = false;
                },
                run() {
                    if (!timer.active)
                        return;
                    timer.active = false;
                    callback();
                },
            };
            world.timers.push(timer);
            return timer;
        },
        windowId: window => window.id,
        describeWindow: window => ({id: window.id, frame: {...window.frame}}),
        stacking: () => [world.window],
        activeWindow: () => null,
        desktops: () => ({desktops: [], currentDesktop: ''}),
        outputs: () => [],
        pointer: () => ({x: 0, y: 0}),
        requests: {},
        takeShortcut: () => true,
        released() {},
        ...differs,
    };
    const context = vm.createContext({bridgeLog() {}, Links: class { disconnectAll() {} }});
    const sources = process.argv.slice(2).map(file => fs.readFileSync(file, 'utf8')).join('\n');
    const BridgeSession = vm.runInContext(`${sources}\nBridgeSession;`, context);
    world.session = new BridgeSession(compositor);
    world.session.know(world.window);
    world.session.hello();
    // Until nothing is left to run: an answer may start a timer again.
    world.flush = () => {
        while (world.timers.some(timer => timer.active))
            world.timers.forEach(timer => timer.run());
    };
    world.flush();
    world.sent.length = 0;
    return world;
}

// The user takes hold of a window whose change was marked before (its focus on the press), and the
// compositor carries it off before the batch goes: the start comes first, with the window as it stood, and
// the move after it.
{
    const world = session();
    world.window.frame.height = 980;
    world.session.markWindow('w');
    world.session.queue({type: 'moveResize', id: 'w', phase: 'start', frame: {...world.window.frame}});
    world.window.frame.x = 400;
    world.session.markWindow('w');
    world.flush();
    assert.deepEqual(world.sent.map(event => [event.type, event.window ? event.window.frame.x : event.frame.x]),
        [['windowChanged', 5], ['moveResize', 5], ['windowChanged', 400]]);
}

// Nothing marked before the start: the start, then the move.
{
    const world = session();
    world.session.queue({type: 'moveResize', id: 'w', phase: 'start', frame: {...world.window.frame}});
    world.window.frame.x = 400;
    world.session.markWindow('w');
    world.flush();
    assert.deepEqual(world.sent.map(event => event.type), ['moveResize', 'windowChanged']);
    assert.equal(world.sent[1].window.frame.x, 400);
}

// The Hello proves the token over a nonce of its own and shows neither; each call after it is sealed with
// the next number of the session, whatever its method.
{
    const world = session();
    const hmac = text => crypto.createHmac('sha256', 'c'.repeat(64)).update(text).digest('hex');
    const [, version, , , nonce, proof] = world.calls[0];
    assert.equal(version, '3');
    assert.match(nonce, /^[0-9a-f]{32}$/);
    assert.equal(proof, hmac(`Hello ${nonce}`));
    assert.ok(!world.calls.flat().some(text => String(text).includes('c'.repeat(64))), 'the token shown');
    world.session.markWindow('w');
    world.window.frame.x = 7;
    world.flush();
    const sealed = world.calls.slice(1).map(([method, session, ...rest]) => [method, session, rest.at(-1)]);
    assert.deepEqual(sealed.map(([method]) => method), ['NextRequests', 'Events']);
    sealed.forEach(([method, session, seal], index) =>
        assert.equal(seal, `${index + 1} ${hmac(`${method} ${session} ${index + 1}`)}`, method));
}

console.log('BridgeSession: the order of a drag\'s start and the window\'s changes holds');

// A desktop switch tells how long the user had given no input as the batch went, where the compositor
// tells that; elsewhere it says nothing of it. The idle time alone changing is no desktop change.
for (const idle of [250, undefined]) {
    const shell = {current: '1', idle: 0};
    const differs = {desktops: () => ({desktops: [{id: '1'}, {id: '2'}], currentDesktop: shell.current})};
    if (idle !== undefined)
        differs.idle = () => shell.idle;
    const world = session(differs);
    shell.current = '2';
    world.session.mark('desktops');
    shell.idle = idle;
    world.flush();
    assert.deepEqual(world.sent.map(event => [event.type, event.currentDesktop, event.idle]),
        [['desktops', '2', idle]]);
    assert.equal('idle' in world.sent[0], idle !== undefined);
    world.sent.length = 0;
    shell.idle = 900;
    world.session.mark('desktops');
    world.flush();
    assert.deepEqual(world.sent, []);
}

console.log('BridgeSession: a desktop switch tells the user\'s idle time where the compositor does');

// KWin 5.27 focuses a panel of Quillmere's as it closes the focused window, which it still lists meanwhile:
// the focus goes to the other window, never back to the one closing, and requests that name that one are not
// carried out, a numbered one answered as for a window gone.
{
    const panel = {id: 'panel', caption: 'Quillmere panel 1'};
    const other = {id: 'other', caption: 'Other'};
    const shell = {stacking: [], active: null, focusedBack: [], framed: []};
    const world = session({
        describeWindow: window => ({id: window.id, caption: window.caption || '', normal: true, desktops: []}),
        stacking: () => shell.stacking,
        activeWindow: () => shell.active,
        focusBack: window => shell.focusedBack.push(window.id),
        requests: {setFrame: (request, window) => void shell.framed.push(window.id)},
    });
    world.session.know(other);
    world.session.know(panel);
    shell.stacking = [other, world.window, panel];
    shell.active = world.window;
    world.session.focusChanged();

    world.session.closing('w');
    shell.active = panel;
    world.session.focusChanged();
    assert.deepEqual(shell.focusedBack, ['other']);

    const frame = {x: 0, y: 0, width: 10, height: 10};
    world.poll([{request: 1, type: 'setFrame', window: 'w', frame}, {type: 'setFrame', window: 'w', frame},
                {request: 2, type: 'setFrame', window: 'other', frame}]);
    world.flush();
    assert.deepEqual(shell.framed, ['other']);
    const results = world.calls.filter(([method]) => method === 'Results').flatMap(([, , texts]) => JSON.parse(texts));
    assert.deepEqual(results, [{request: 1, ok: false, error: 'no such window: w'}, {request: 2, ok: true}]);
}

console.log('BridgeSession: nothing touches a window the compositor is closing');
