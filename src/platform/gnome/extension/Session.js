// The requests that switch a state of a window: the request's field, and the window's methods that switch
// it on and off.
const stateSwitches = {
    setMinimized: ['minimized', 'minimize', 'unminimize'],
    setFullScreen: ['fullScreen', 'make_fullscreen', 'unmake_fullscreen'],
    setKeepAbove: ['keepAbove', 'make_above', 'unmake_above'],
};

// One session with one owner of Quillmere's name: from its Hello until Quillmere stops or refuses it, or
// the name goes away.
class Session {
    constructor() {
        this._links = new Links();
        this._windowLinks = new Map();  // id -> Links of that window
        this._windows = new Map();      // id -> Meta.Window, for every window the shell has shown
        this._unshown = new Map();      // id -> Links of a window not shown yet
        this._stopped = false;
        this._epoch = 0;                // counts Hellos; answers to calls of an earlier one are ignored
        this._session = null;           // Quillmere's session once it accepted the latest Hello
        this._queue = [];               // events and marks of what changed, oldest first, not yet sent
        this._sending = false;
        this._polling = false;
        this._changeQueued = new Set();
        this._pointerQueued = false;
        this._lastPointerAt = 0;
        this._shortcuts = new Map();    // name -> the shell's action for it
        this._identities = new Map();   // monitor index -> its connector and maker
        this._grabbed = new Set();      // ids of windows the user moves or resizes
        this._told = {windows: new Map(), stacking: '', active: '', desktops: '', outputs: '', pointer: ''};
        this._flushId = 0;
        this._pointerTimer = new Timer(() => this._queuePointer());
        this._retryTimer = new Timer(() => this._hello());
        this._cancellable = new Gio.Cancellable();
    }

    start() {
        for (const window of allWindows()) {
            try {
                this._windowCreated(window, false);
            } catch (error) {
                bridgeLog(`a window not watched: ${error}`);
            }
        }
        const display = global.display;
        const manager = global.workspace_manager;
        this._links.connect(display, 'window-created', (_, window) => this._windowCreated(window, true));
        this._links.connect(display, 'notify::focus-window', () => this._mark('active'));
        this._links.connect(display, 'restacked', () => this._mark('stacking'));
        this._links.connect(display, 'workareas-changed', () => this._mark('outputs'));
        this._links.connect(display, 'grab-op-begin', (_, window) => this._grab(window, 'start'));
        this._links.connect(display, 'grab-op-end', (_, window) => this._grab(window, 'finish'));
        this._links.connect(display, 'accelerator-activated', (_, action) => this._pressed(action));
        for (const signal of ['workspace-added', 'workspace-removed', 'workspaces-reordered',
            'active-workspace-changed']) {
            this._links.connect(manager, signal, () => {
                this._mark('desktops');
                this._mark('outputs');
                // Windows on a workspace after a removed one move up a number.
                for (const id of this._windows.keys())
                    this._markWindow(id);
            });
        }
        this._links.connect(Main.layoutManager, 'monitors-changed', () => this._readMonitors());
        this._links.connect(cursorTracker(), 'position-invalidated', () => this._queuePointer());
        // The first snapshot names the monitors as every later event will.
        readMonitorIdentities(this._cancellable, identities => {
            this._identities = identities;
            this._hello();
        });
    }

    _readMonitors() {
        readMonitorIdentities(this._cancellable, identities => {
            this._identities = identities;
            this._mark('outputs');
            for (const id of this._windows.keys())
                this._markWindow(id);
        });
    }

    stop(reason) {
        if (this._stopped)
            return;
        bridgeLog(`stopped: ${reason}`);
        this._stopped = true;
        this._session = null;
        this._cancellable.cancel();
        this._links.disconnectAll();
        for (const links of [...this._windowLinks.values(), ...this._unshown.values()])
            links.disconnectAll();
        this._windowLinks.clear();
        this._unshown.clear();
        for (const action of this._shortcuts.values())
            this._releaseShortcut(action);
        this._shortcuts.clear();
        this._pointerTimer.stop();
        this._retryTimer.stop();
        if (this._flushId !== 0)
            GLib.source_remove(this._flushId);
        this._flushId = 0;
    }

    // A call to Quillmere; a failure, the bus's timeout included, ends in a new Hello.
    _call(method, args, onAnswer) {
        const epoch = this._epoch;
        const signature = `(${'s'.repeat(args.length)})`;
        Gio.DBus.session.call(bridgeService, bridgePath, bridgeInterface, method,
            new GLib.Variant(signature, args), new GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE,
            bridgeGivesUpAfterMs, this._cancellable, guarded((connection, result) => {
                let answer;
                try {
                    [answer] = connection.call_finish(result).deepUnpack();
                } catch (error) {
                    if (this._stopped || epoch !== this._epoch)
                        return;
                    bridgeLog(`${method} failed, saying hello again: ${error.message}`);
                    this._epoch++;
                    this._session = null;
                    this._retryTimer.start(bridgeRetryAfterMs);
                    return;
                }
                if (!this._stopped && epoch === this._epoch)
                    onAnswer(answer);
            }));
    }

    _parse(answer) {
        try {
            return JSON.parse(answer);
        } catch (error) {
            bridgeLog(`an answer that is not JSON: ${answer}`);
            return null;
        }
    }

    _stoppedBy(answer) {
        if (answer && answer.stop === true) {
            this.stop('Quillmere ended this session');
            return true;
        }
        return false;
    }

    _snapshot() {
        this._told.windows.clear();
        const described = [];
        for (const window of allWindows().filter(w => this._windows.has(String(w.get_id())))) {
            try {
                const description = describeWindow(window, this._identities);
                described.push(description);
                this._told.windows.set(description.id, JSON.stringify(description));
            } catch (error) {
                bridgeLog(`a window left out: ${error}`);
            }
        }
        const desktops = desktopsState();
        const screens = outputs(this._identities);
        const active = this._activeId();
        const position = pointer();
        this._told.stacking = JSON.stringify(this._stackingOrder());
        this._told.active = JSON.stringify(active);
        this._told.desktops = JSON.stringify(desktops);
        this._told.outputs = JSON.stringify(screens);
        this._told.pointer = JSON.stringify(position);
        return {
            windows: described,
            activeWindow: active,
            desktops: desktops.desktops,
            currentDesktop: desktops.currentDesktop,
            outputs: screens,
            pointer: position,
        };
    }

    _hello() {
        if (this._stopped)
            return;
        this._epoch++;
        this._session = null;
        this._queue = [];
        this._changeQueued.clear();
        this._pointerQueued = false;
        this._sending = false;
        this._polling = false;
        const snapshot = JSON.stringify(this._snapshot());
        this._call('Hello', [bridgeProtocolVersion, `gnome-shell ${shellVersion}`, snapshot], text => {
            const answer = this._parse(text);
            if (!answer || answer.accepted !== true) {
                this.stop(`Quillmere refused the bridge: ${answer && answer.reason ? answer.reason : text}`);
                return;
            }
            this._session = String(answer.session);
            this._poll();
            this._scheduleFlush();
            for (const shortcut of answer.shortcuts || []) {
                if (!this._grabShortcut(shortcut))
                    bridgeLog(`a shortcut not taken: ${JSON.stringify(shortcut)}`);
            }
        });
    }

    // Hot keys

    _grabShortcut(shortcut) {
        const name = String(shortcut.name);
        if (this._shortcuts.has(name))
            return true;
        const accelerator = acceleratorOf(String(shortcut.keys || ''));
        if (!accelerator)
            return false;
        const action = global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
        if (action === Meta.KeyBindingAction.NONE)
            return false;
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
            Shell.ActionMode.NORMAL | Shell.ActionMode.OVERVIEW);
        this._shortcuts.set(name, action);
        return true;
    }

    _releaseShortcut(action) {
        try {
            Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action), Shell.ActionMode.NONE);
            global.display.ungrab_accelerator(action);
        } catch (error) {
            bridgeLog(`a shortcut not released: ${error}`);
        }
    }

    _pressed(action) {
        for (const [name, held] of this._shortcuts) {
            if (held === action)
                this._queueEvent({type: 'shortcut', name});
        }
    }

    // Events

    _scheduleFlush() {
        if (this._flushId !== 0)
            return;
        this._flushId = GLib.idle_add(GLib.PRIORITY_DEFAULT, guarded(() => {
            this._flushId = 0;
            this._flush();
            return GLib.SOURCE_REMOVE;
        }));
    }

    _queueEvent(event) {
        this._queue.push(event);
        this._scheduleFlush();
    }

    // Marks stand for "this changed": they become events when the batch is sent, with the state of then,
    // and only where it differs from what Quillmere was told.
    _mark(what, id) {
        this._queueEvent({mark: what, id});
    }

    _markWindow(id) {
        if (this._changeQueued.has(id))
            return;
        this._changeQueued.add(id);
        this._mark('window', id);
    }

    _stackingOrder() {
        return allWindows().map(window => String(window.get_id())).filter(id => this._told.windows.has(id));
    }

    _activeId() {
        const focused = global.display.focus_window;
        return focused ? String(focused.get_id()) : null;
    }

    _eventFor(item) {
        const window = this._windows.get(item.id);
        switch (item.mark) {
        case 'added': {
            if (!window)
                return null;
            const description = describeWindow(window, this._identities);
            this._told.windows.set(item.id, JSON.stringify(description));
            return {type: 'windowAdded', window: description};
        }
        case 'window': {
            this._changeQueued.delete(item.id);
            if (!window || !this._told.windows.has(item.id))
                return null;
            const changed = describeWindow(window, this._identities);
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
            value = desktopsState();
            event = {type: 'desktops', desktops: value.desktops, currentDesktop: value.currentDesktop};
            break;
        case 'outputs':
            value = outputs(this._identities);
            event = {type: 'outputs', outputs: value};
            break;
        case 'pointer':
            this._pointerQueued = false;
            this._lastPointerAt = Date.now();
            value = pointer();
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

    _flush() {
        if (this._stopped || this._session === null || this._sending || this._queue.length === 0)
            return;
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
        if (events.length === 0)
            return;
        this._sending = true;
        this._call('Events', [this._session, JSON.stringify(events)], text => {
            this._sending = false;
            if (this._stoppedBy(this._parse(text)))
                return;
            if (this._queue.length > 0)
                this._scheduleFlush();
        });
    }

    _queuePointer() {
        if (this._pointerQueued)
            return;
        const wait = this._lastPointerAt + pointerIntervalMs - Date.now();
        if (wait > 0) {
            if (!this._pointerTimer.active)
                this._pointerTimer.start(Math.ceil(wait));
            return;
        }
        this._pointerQueued = true;
        this._mark('pointer');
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
                const error = this._perform(request);
                if (error) {
                    result.ok = false;
                    result.error = error;
                }
            } catch (thrown) {
                result.ok = false;
                result.error = String(thrown);
            }
            if (typeof request.request === 'number')
                results.push(result);
        }
        if (results.length > 0 && this._session !== null) {
            this._call('Results', [this._session, JSON.stringify(results)],
                text => this._stoppedBy(this._parse(text)));
        }
    }

    // Carries out one request; answers an error text when it could not.
    _perform(request) {
        const window = request.window !== undefined ? this._windows.get(String(request.window)) : null;
        // A window that went away is skipped: its removal is on its way to Quillmere already.
        if (request.window !== undefined && !window)
            return null;
        switch (request.type) {
        case 'setFrame': {
            if (window.fullscreen)
                window.unmake_fullscreen();
            if (window.get_maximized())
                window.unmaximize(Meta.MaximizeFlags.BOTH);
            const {x, y, width, height} = request.frame;
            window.move_resize_frame(true, Math.round(x), Math.round(y), Math.round(width),
                Math.round(height));
            return null;
        }
        case 'activate':
            // Focus alone: the shell can give it without raising, which keeps the stacking Quillmere's.
            if (window.minimized)
                window.unminimize();
            window.focus(currentTime());
            return null;
        case 'setMinimized':
        case 'setFullScreen':
        case 'setKeepAbove': {
            const [field, on, off] = stateSwitches[request.type];
            window[request[field] ? on : off]();
            return null;
        }
        case 'close':
            window.delete(currentTime());
            return null;
        case 'setDesktops':
            return this._setDesktops(window, (request.desktops || []).map(String));
        case 'showDesktop': {
            const workspace = workspaceById(request.desktop);
            if (workspace)
                workspace.activate(currentTime());
            return null;
        }
        case 'addDesktop':
            global.workspace_manager.append_new_workspace(false, currentTime());
            return null;
        case 'removeDesktop': {
            const workspace = workspaceById(request.desktop);
            if (workspace)
                global.workspace_manager.remove_workspace(workspace, currentTime());
            return null;
        }
        case 'registerShortcut':
            return this._grabShortcut(request.shortcut || {}) ? null : 'the shell refused the shortcut';
        case 'ping':
            return null;
        }
        return `no such request: ${request.type}`;
    }

    // A window is on one workspace or on all of them: of several ids, the first counts.
    _setDesktops(window, ids) {
        if (ids.length === 0) {
            window.stick();
            return null;
        }
        const workspace = workspaceById(ids[0]);
        if (!workspace)
            return null;
        if (window.is_on_all_workspaces())
            window.unstick();
        window.change_workspace(workspace);
        return null;
    }

    // The shell's signals

    _watchWindow(window) {
        const id = String(window.get_id());
        this._windows.set(id, window);
        const own = new Links();
        this._windowLinks.set(id, own);
        for (const signal of windowChangeSignals) {
            own.connect(window, signal, () => {
                this._markWindow(id);
                if (this._grabbed.has(id) && (signal === 'position-changed' || signal === 'size-changed'))
                    this._moveResize(window, 'step');
            });
        }
        own.connect(window, 'unmanaged', () => this._windowRemoved(id));
    }

    // A Wayland window is created before its client has drawn it, without a size or a place yet, and
    // a frame set then is lost: it counts from the moment the shell shows it.
    _windowCreated(window, announce) {
        const id = String(window.get_id());
        if (this._windows.has(id) || this._unshown.has(id))
            return;
        const frame = window.get_frame_rect();
        if (frame.width > 0 && frame.height > 0) {
            this._watchWindow(window);
            if (announce)
                this._announce(id);
            return;
        }
        const waiting = new Links();
        this._unshown.set(id, waiting);
        const settle = shown => {
            waiting.disconnectAll();
            this._unshown.delete(id);
            if (shown) {
                this._watchWindow(window);
                this._announce(id);
            }
        };
        waiting.connect(window, 'shown', () => settle(true));
        waiting.connect(window, 'unmanaged', () => settle(false));
    }

    _announce(id) {
        this._mark('added', id);
        this._mark('stacking');
        // A panel that comes or goes changes the work area.
        this._mark('outputs');
    }

    _windowRemoved(id) {
        this._windows.delete(id);
        this._grabbed.delete(id);
        const links = this._windowLinks.get(id);
        if (links) {
            links.disconnectAll();
            this._windowLinks.delete(id);
        }
        this._mark('removed', id);
        this._mark('stacking');
        this._mark('outputs');
    }

    _grab(window, phase) {
        if (!window)
            return;
        const id = String(window.get_id());
        if (!this._windows.has(id))
            return;
        if (phase === 'start')
            this._grabbed.add(id);
        else if (!this._grabbed.delete(id))
            return;
        this._moveResize(window, phase);
    }

    _moveResize(window, phase) {
        this._queueEvent({
            type: 'moveResize',
            id: String(window.get_id()),
            phase,
            frame: plainRect(window.get_frame_rect()),
            pointer: pointer(),
        });
    }
}
