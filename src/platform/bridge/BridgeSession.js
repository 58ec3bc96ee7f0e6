// The part of Quillmere's bridges that speaks the protocol of src/platform/bridge/BridgeProtocol.h, written
// once for the KWin script and the GNOME Shell extension: each build joins it, after BridgeProof.js, before
// its own parts. It runs
// in KWin's script engine and in GJS alike, so it names neither: each side defines bridgeLog(text) and
// Links (connect(object, signal, callback), disconnectAll()), and hands a BridgeSession its compositor, the
// few things that differ:
//   api                      the compositor's name and version, as Hello tells it
//   token                    the token of Quillmere's run, which the Hello and every call prove, never show
//   call(method, args, onAnswer, onFailure)
//                            a call to Quillmere with text arguments; onAnswer with its text, onFailure with a
//                            reason once the call is known to have failed, which ends in a new Hello
//   timer(callback)          a single-shot timer: active, start(ms), stop()
//   windowId(window), describeWindow(window)
//   stacking()               the compositor's windows, bottom to top
//   activeWindow(), desktops() ({desktops, currentDesktop}), outputs(), pointer()
//   idle()                   how long the user has given the compositor no input, in milliseconds; left out
//                            where the compositor does not tell it (a KWin script)
//   focusBack(window)        focuses the window a panel took the focus from, and raises it
//   requests                 request type -> perform(request, window): an error text when it could not,
//                            else nothing, or an object of fields its result carries besides ok
//   takeShortcut(shortcut)   false when the compositor refuses it; refusedShortcut says so to Quillmere
//   released()               undoes what the side holds, once the session stopped
// Everything here runs inside the compositor, where an exception that escapes a callback is logged and
// leaves the bridge half done: every callback is guarded, and a window that cannot be read is left out
// rather than stopping the rest.

const bridgeService = 'com.brenvald.Quillmere';
const bridgePath = '/com/brenvald/Quillmere/Bridge';
const bridgeInterface = 'com.brenvald.Quillmere.Bridge1';
const bridgeProtocolVersion = '3';
// A call unanswered for longer than Quillmere holds a poll means Quillmere is gone or stuck.
const bridgeGivesUpAfterMs = 30000;
const bridgeRetryAfterMs = 1000;
const pointerIntervalMs = 1000 / 30;
// As BridgeProtocol.h names Quillmere's panels.
const panelTitlePrefix = 'Quillmere panel ';

// Wraps a callback so that nothing it throws leaves it.
function guarded(callback) {
    return function (...args) {
        try {
            return callback.apply(this, args);
        } catch (error) {
            bridgeLog(error && error.stack ? `${error}\n${error.stack}` : String(error));
            return undefined;
        }
    };
}

// The protocol speaks whole pixels, where KWin 6.7 tells frames such as x = 696.9999999999999 for 697. The
// edges are rounded, so that two windows that meet still meet.
function plainRect(r) {
    const x = Math.round(r.x), y = Math.round(r.y);
    return {x, y, width: Math.round(r.x + r.width) - x, height: Math.round(r.y + r.height) - y};
}

// One session of the protocol: Hello with the snapshot, the events of what changed since, batched, and the
// requests Quillmere hands out through a held poll, carried out and answered by number. It ends when
// Quillmere stops or refuses it; a failed call, or Quillmere asking for it, starts it again with a new
// Hello.
class BridgeSession {
    constructor(compositor) {
        this._compositor = compositor;
        this._windows = new Map();      // id -> the compositor's window, for every window it has shown
        this._windowLinks = new Map();  // id -> Links of that window
        this._closing = new Set();      // ids of windows the compositor is closing, until it removes them
        this._stopped = false;
        this._epoch = 0;                // counts Hellos; answers to calls of an earlier one are ignored
        this._session = null;           // Quillmere's session once it accepted the latest Hello
        this._sessionCalls = 0;         // the calls made in that session, which number their seals
        this._queue = [];               // events and marks of what changed, oldest first, not yet sent
        this._results = [];             // results of requests carried out, not yet sent
        this._sending = false;          // an Events call is out
        this._polling = false;          // a NextRequests call is out
        this._changeQueued = new Set(); // ids of windows with a mark in the queue
        this._pointerQueued = false;
        this._lastPointerAt = 0;
        this._focusedBeforePanel = null; // id of the latest window focused that is not a panel
        // What Quillmere was last told, as JSON texts, so that only real changes are sent.
        this._told = {windows: new Map(), stacking: '', active: '', desktops: '', outputs: '', pointer: ''};
        this._flushTimer = compositor.timer(() => this._flush());
        this._pointerTimer = compositor.timer(() => this.pointerMoved());
        this._retryTimer = compositor.timer(() => this.hello());
    }

    get stopped() {
        return this._stopped;
    }

    // Windows

    // Takes a window in without telling Quillmere yet; the links to undo when it goes.
    know(window) {
        const id = this._compositor.windowId(window);
        this._windows.set(id, window);
        const links = new Links();
        this._windowLinks.set(id, links);
        return links;
    }

    knows(id) {
        return this._windows.has(id);
    }

    // Tells Quillmere of a window taken in.
    announce(id) {
        this.mark('added', id);
        this.mark('stacking');
        // A panel that comes or goes changes the work area.
        this.mark('outputs');
    }

    // The compositor has begun to close the window and still lists it until it removes it: nothing may
    // touch it meanwhile. KWin 5.27 puts a window focused then back into its stacking order, which keeps it
    // there once it is deleted, and crashed at its next restacking.
    closing(id) {
        this._closing.add(id);
    }

    forget(id) {
        this._windows.delete(id);
        this._closing.delete(id);
        const links = this._windowLinks.get(id);
        if (links) {
            links.disconnectAll();
            this._windowLinks.delete(id);
        }
        this.mark('removed', id);
        this.mark('stacking');
        this.mark('outputs');
    }

    // Events

    queue(event) {
        // A move or resize starts from the window as it stands now, which a mark queued before would tell
        // only as it stands once the batch goes, after the start and already carried off.
        if (event.type === 'moveResize' && event.phase === 'start')
            this._settleWindowMark(event.id);
        this._queue.push(event);
        this._scheduleFlush();
    }

    // Turns the window's mark in the queue into the event it stands for now, in its place.
    _settleWindowMark(id) {
        if (!this._changeQueued.has(id))
            return;
        const at = this._queue.findIndex(item => item.mark === 'window' && item.id === id);
        const event = at < 0 ? null : this._eventFor(this._queue[at]);
        if (event)
            this._queue[at] = event;
        else if (at >= 0)
            this._queue.splice(at, 1);
    }

    // Marks stand for "this changed": they become events when the batch is sent, with the state of then,
    // and only where it differs from what Quillmere was told.
    mark(what, id) {
        this.queue({mark: what, id});
    }

    markWindow(id) {
        if (this._changeQueued.has(id))
            return;
        this._changeQueued.add(id);
        this.mark('window', id);
    }

    markAllWindows() {
        for (const id of this._windows.keys())
            this.markWindow(id);
    }

    // The compositor focused another window, or none (KWin passes through none on every change). A panel
    // is focused as it appears, as any new window is, and cannot say that it takes no focus: the focus goes
    // back where it was before Quillmere hears, and the window comes above the panel, as it must above a
    // panel raised to lie under it by activating it, where the compositor gives a script no other raise.
    focusChanged() {
        const active = this._compositor.activeWindow();
        if (active && this._isPanel(this._compositor.describeWindow(active))) {
            const back = this._focusAfterPanel();
            if (back) {
                this._compositor.focusBack(back);
                return;
            }
        } else if (active) {
            this._focusedBeforePanel = this._compositor.windowId(active);
        }
        this.mark('active');
    }

    _isPanel(description) {
        return String(description.caption).startsWith(panelTitlePrefix);
    }

    // A panel on every desktop is what KWin focuses as it shows another desktop, and focusing a window of
    // the desktop left would take KWin back there: the focus goes to the window focused before the panel
    // only while the desktop shown holds it, else to the topmost window there, else it stays.
    _focusAfterPanel() {
        const current = this._compositor.desktops().currentDesktop;
        const before = this._open(this._focusedBeforePanel);
        if (before && this._focusableOn(before, current))
            return before;
        const stacking = this._compositor.stacking();
        for (let index = stacking.length - 1; index >= 0; index--) {
            const window = stacking[index];
            if (this._open(this._compositor.windowId(window)) && this._focusableOn(window, current))
                return window;
        }
        return null;
    }

    // The window of that id, unless it is gone or going.
    _open(id) {
        return this._closing.has(id) ? undefined : this._windows.get(id);
    }

    _focusableOn(window, desktop) {
        const described = this._compositor.describeWindow(window);
        return (described.normal || described.dialog) && !described.minimized && !this._isPanel(described) &&
            (described.desktops.length === 0 || described.desktops.includes(desktop));
    }

    // At most one pointer event per interval, with the position of when it is sent.
    pointerMoved() {
        if (this._pointerQueued)
            return;
        const wait = this._lastPointerAt + pointerIntervalMs - Date.now();
        if (wait > 0) {
            if (!this._pointerTimer.active)
                this._pointerTimer.start(Math.ceil(wait));
            return;
        }
        this._pointerQueued = true;
        this.mark('pointer');
    }

    // The session

    hello() {
        if (this._stopped)
            return;
        this._retryTimer.stop();
        this._epoch++;
        this._session = null;
        this._queue = [];
        this._results = [];
        this._changeQueued.clear();
        this._pointerQueued = false;
        this._sending = false;
        this._polling = false;
        const snapshot = JSON.stringify(this._snapshot());
        const nonce = bridgeNonce();
        const proof = bridgeProof(this._compositor.token, `Hello ${nonce}`);
        const greeting = [bridgeProtocolVersion, this._compositor.api, snapshot, nonce, proof];
        this._call('Hello', greeting, text => {
            const answer = this._parse(text);
            if (!answer || answer.accepted !== true) {
                this.stop(`Quillmere refused the bridge: ${answer && answer.reason ? answer.reason : text}`);
                return;
            }
            this._session = String(answer.session);
            this._sessionCalls = 0;
            this._poll();
            this._scheduleFlush();
            this._takeShortcuts(answer.shortcuts || []);
        });
    }

    stop(reason) {
        if (this._stopped)
            return;
        bridgeLog(`stopped: ${reason}`);
        this._stopped = true;
        this._session = null;
        for (const links of this._windowLinks.values())
            links.disconnectAll();
        this._windowLinks.clear();
        for (const timer of [this._flushTimer, this._pointerTimer, this._retryTimer])
            timer.stop();
        this._compositor.released();
    }

    // Every call after the Hello is sealed as it goes, so that the seals' numbers grow in the order the bus
    // carries the calls.
    _call(method, args, onAnswer) {
        const epoch = this._epoch;
        const current = () => !this._stopped && epoch === this._epoch;
        const sealed = method === 'Hello' ? args : args.concat([this._seal(method)]);
        this._compositor.call(method, sealed, guarded(answer => {
            if (current())
                onAnswer(String(answer));
        }), guarded(reason => {
            if (!current())
                return;
            bridgeLog(`${method} failed, saying hello again: ${reason}`);
            this._epoch++;
            this._session = null;
            this._sending = false;
            this._polling = false;
            this._retryTimer.start(bridgeRetryAfterMs);
        }));
    }

    _seal(method) {
        const call = ++this._sessionCalls;
        return `${call} ${bridgeProof(this._compositor.token, `${method} ${this._session} ${call}`)}`;
    }

    _parse(answer) {
        try {
            return JSON.parse(answer);
        } catch (error) {
            bridgeLog(`an answer that is not JSON: ${answer}`);
            return null;
        }
    }

    // Ends the session when Quillmere says so: true when it did. One that Quillmere gave up while the
    // compositor was silent (stopped or hung) begins anew with a Hello.
    _stoppedBy(answer) {
        if (!answer || answer.stop !== true)
            return false;
        if (answer.helloAgain === true) {
            bridgeLog('Quillmere gave this session up while the compositor was silent: saying hello again');
            this.hello();
        } else {
            this.stop('Quillmere ended this session');
        }
        return true;
    }

    // A method of its own: KWin 5's engine loses `this` in a loop inside an arrow function.
    _takeShortcuts(shortcuts) {
        for (const shortcut of shortcuts) {
            try {
                if (!this._compositor.takeShortcut(shortcut))
                    bridgeLog(`a shortcut not taken: ${JSON.stringify(shortcut)}`);
            } catch (error) {
                bridgeLog(`a shortcut not taken: ${error}`);
            }
        }
    }

    // Everything Quillmere is told, as the start of a new session, bottom to top.
    _snapshot() {
        const compositor = this._compositor;
        this._told.windows.clear();
        const described = [];
        for (const window of compositor.stacking()) {
            try {
                if (!this._windows.has(compositor.windowId(window)))
                    continue;
                const description = compositor.describeWindow(window);
                described.push(description);
                this._told.windows.set(description.id, JSON.stringify(description));
            } catch (error) {
                bridgeLog(`a window left out: ${error}`);
            }
        }
        const desktops = compositor.desktops();
        const outputs = compositor.outputs();
        const active = this._activeId();
        const pointer = compositor.pointer();
        this._told.stacking = JSON.stringify(this._stackingOrder());
        this._told.active = JSON.stringify(active);
        this._told.desktops = JSON.stringify(desktops);
        this._told.outputs = JSON.stringify(outputs);
        this._told.pointer = JSON.stringify(pointer);
        return {
            windows: described,
            activeWindow: active,
            desktops: desktops.desktops,
            currentDesktop: desktops.currentDesktop,
            outputs,
            pointer,
        };
    }

    _stackingOrder() {
        return this._compositor.stacking().map(window => this._compositor.windowId(window))
            .filter(id => this._told.windows.has(id));
    }

    _activeId() {
        const active = this._compositor.activeWindow();
        return active ? this._compositor.windowId(active) : null;
    }

    // Sending

    _scheduleFlush() {
        if (!this._flushTimer.active)
            this._flushTimer.start(0);
    }

    // What a mark has become by now, if Quillmere does not know it yet.
    _eventFor(item) {
        const window = this._windows.get(item.id);
        switch (item.mark) {
        case 'added': {
            if (!window)
                return null;
            const description = this._compositor.describeWindow(window);
            this._told.windows.set(item.id, JSON.stringify(description));
            return {type: 'windowAdded', window: description};
        }
        case 'window': {
            this._changeQueued.delete(item.id);
            if (!window || !this._told.windows.has(item.id))
                return null;
            const changed = this._compositor.describeWindow(window);
            const text = JSON.stringify(changed);
            if (text === this._told.windows.get(item.id))
                return null;
            this._told.windows.set(item.id, text);
            return {type: 'windowChanged', window: changed};
        }
        case 'removed':
            if (!this._told.windows.delete(item.id))
                return null;
            return {type: 'windowRemoved', id: item.id};
        }
        return this._changedState(item.mark);
    }

    _changedState(what) {
        let value;
        let event;
        switch (what) {
        case 'stacking':
            value = this._stackingOrder();
            event = {type: 'stacking', order: value};
            break;
        case 'active':
            value = this._activeId();
            event = {type: 'activeWindow', id: value};
            break;
        case 'desktops':
            value = this._compositor.desktops();
            event = {type: 'desktops', desktops: value.desktops, currentDesktop: value.currentDesktop};
            if (this._compositor.idle)
                event.idle = this._compositor.idle();
            break;
        case 'outputs':
            value = this._compositor.outputs();
            event = {type: 'outputs', outputs: value};
            break;
        case 'pointer':
            this._pointerQueued = false;
            this._lastPointerAt = Date.now();
            value = this._compositor.pointer();
            event = {type: 'pointer', position: value};
            break;
        default:
            return null;
        }
        const text = JSON.stringify(value);
        if (text === this._told[what])
            return null;
        this._told[what] = text;
        return event;
    }

    // Results wait for the events queued before them, so that Quillmere hears what a request did, and what
    // happened before it was carried out, before it hears the request answered.
    _flush() {
        if (this._stopped || this._session === null || this._sending)
            return;
        const events = this._pendingEvents();
        if (events.length > 0) {
            this._sending = true;
            this._call('Events', [this._session, JSON.stringify(events)], text => {
                this._sending = false;
                if (this._stoppedBy(this._parse(text)))
                    return;
                if (this._queue.length > 0 || this._results.length > 0)
                    this._scheduleFlush();
            });
            return;
        }
        if (this._results.length > 0) {
            const results = this._results;
            this._results = [];
            this._call('Results', [this._session, JSON.stringify(results)],
                text => this._stoppedBy(this._parse(text)));
        }
    }

    // The queue as the events Quillmere does not know yet, emptied.
    _pendingEvents() {
        const items = this._queue;
        this._queue = [];
        const events = [];
        for (const item of items) {
            try {
                const event = item.mark ? this._eventFor(item) : item;
                if (event)
                    events.push(event);
            } catch (error) {
                bridgeLog(`an event left out: ${error}`);
            }
        }
        return events;
    }

    // Requests

    _poll() {
        if (this._stopped || this._session === null || this._polling)
            return;
        this._polling = true;
        this._call('NextRequests', [this._session], text => {
            this._polling = false;
            const answer = this._parse(text);
            if (this._stoppedBy(answer))
                return;
            if (Array.isArray(answer))
                this._carryOut(answer);
            this._poll();
        });
    }

    _carryOut(requests) {
        const results = [];
        for (const request of requests) {
            const result = {request: request.request, ok: true};
            try {
                const outcome = this._perform(request);
                if (typeof outcome === 'string') {
                    result.ok = false;
                    result.error = outcome;
                } else if (outcome) {
                    Object.assign(result, outcome);
                }
            } catch (thrown) {
                result.ok = false;
                result.error = String(thrown);
            }
            if (typeof request.request === 'number')
                results.push(result);
        }
        if (results.length > 0) {
            this._results = this._results.concat(results);
            this._scheduleFlush();
        }
    }

    // Carries out one request; answers an error text when it could not.
    _perform(request) {
        const window = request.window !== undefined ? this._open(String(request.window)) : null;
        // A window that went away, or is going, is skipped, its removal being on its way to Quillmere
        // already; a request that waits for an answer must not take that for success.
        if (request.window !== undefined && !window)
            return typeof request.request === 'number' ? `no such window: ${request.window}` : null;
        switch (request.type) {
        case 'registerShortcut':
            return this._compositor.takeShortcut(request.shortcut) ? null : this._compositor.refusedShortcut;
        case 'ping':
            return null;
        }
        const requests = this._compositor.requests;
        if (!Object.prototype.hasOwnProperty.call(requests, request.type))
            return `no such request: ${request.type}`;
        return requests[request.type](request, window);
    }
}
