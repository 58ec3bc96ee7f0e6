// The requests that switch a state of a window: the request's field, and the window's methods that switch
// it on and off.
const stateSwitches = {
    setMinimized: ['minimized', 'minimize', 'unminimize'],
    setFullScreen: ['fullScreen', 'make_fullscreen', 'unmake_fullscreen'],
    setKeepAbove: ['keepAbove', 'make_above', 'unmake_above'],
};

// A window is on one workspace or on all of them: of several ids, the first counts. A window on a monitor
// without workspaces is on all of them, whatever it is asked: it goes onto the primary monitor first.
function setDesktops(window, ids) {
    if (ids.length === 0) {
        window.stick();
        return null;
    }
    const workspace = workspaceById(ids[0]);
    if (!workspace)
        return null;
    if (workspacesShown(window.get_monitor()) === 'none')
        window.move_to_monitor(Main.layoutManager.primaryIndex);
    if (window.is_on_all_workspaces())
        window.unstick();
    window.change_workspace(workspace);
    return null;
}

// A client draws nothing on a workspace not shown, and keeps the size it had there whatever was asked: what
// it keeps answers nothing, where taken for its smallest size it squeezed the windows of that workspace into
// one stacked tile.
function shownWithItsWorkspace(window) {
    return window.is_on_all_workspaces() ||
        window.get_workspace() === global.workspace_manager.get_active_workspace();
}

// Mutter drops the place of a move and resize at once when the Wayland client answers with another size
// than asked (one below its smallest): the move goes first, alone.
function placeFrame(window, {x, y, width, height}) {
    window.move_frame(true, x, y);
    window.move_resize_frame(true, x, y, width, height);
}

// `identities` name the monitors as the outputs told them.
function setOutput(window, id, identities) {
    const monitor = Main.layoutManager.monitors.find(shown => monitorId(identities, shown.index) === id);
    if (monitor)
        window.move_to_monitor(monitor.index);
    return null;
}

// One session with one run of Quillmere: from its Hello until Quillmere stops or refuses it (a stop may ask
// for a Hello again, which begins the next session), or its connection goes away. The protocol is the
// shared BridgeSession; this gives it the shell's calls, timers, state and signals.
class Session {
    // `learnedSizes` is the bridge's: what the sessions learned of the windows' smallest sizes. `quillmere`
    // is the unique name of the connection the run file names, which every call goes to, so that whoever
    // takes Quillmere's name is never called; `token` the run's, which the Hello and the calls prove.
    constructor(learnedSizes, quillmere, token) {
        this._quillmere = quillmere;
        this._quillmerePid = 0;         // Quillmere's process, once the bus has told it
        this._pictures = new PictureFolder();
        this._links = new Links();
        this._unshown = new Map();      // id -> Links of a window not shown yet
        this._shortcuts = new Map();    // name -> the shell's action for it
        this._identities = new Map();   // monitor index -> its connector and maker
        this._grabbed = new Set();      // ids of windows the user moves or resizes
        this._unmaximized = new UnmaximizedFrames(placeFrame);
        this._lost = new LostFrames(placeFrame, window => this._standsAsAsked(window));
        this._cancellable = new Gio.Cancellable();
        this._silence = new SilenceWatch(silentMs => {
            bridgeLog(`Quillmere said nothing for ${Math.round(silentMs / 1000)} s: saying hello again`);
            this._protocol.hello();
        });
        this._minimumSizes = new MinimumSizes(learnedSizes,
            window => this._protocol.markWindow(String(window.get_id())),
            window => this._standsAsAsked(window) && shownWithItsWorkspace(window));
        const switchState = (request, window) => {
            const [field, on, off] = stateSwitches[request.type];
            window[request[field] ? on : off]();
            return null;
        };
        this._protocol = new BridgeSession({
            api: `gnome-shell ${shellVersion}`,
            token,
            call: (method, args, onAnswer, onFailure) => this._call(method, args, onAnswer, onFailure),
            timer: callback => new Timer(callback),
            windowId: window => String(window.get_id()),
            describeWindow: window => describeWindow(window, this._identities, this._minimumSizes.of(window),
                this._minimumSizes.isLearned(window)),
            stacking: allWindows,
            activeWindow: () => global.display.focus_window,
            // Without leaving the overview, which bringForward does.
            focusBack: window => {
                window.raise();
                window.focus(currentTime());
            },
            desktops: desktopsState,
            outputs: () => outputs(this._identities),
            pointer,
            idle: userIdle,
            requests: {
                setFrame: (request, window) => {
                    const [x, y, width, height] =
                        [ 'x', 'y', 'width', 'height' ].map(field => Math.round(request.frame[field]));
                    const frame = {x, y, width, height};
                    const id = String(window.get_id());
                    if (window.fullscreen)
                        window.unmake_fullscreen();
                    const maximized = window.maximized_horizontally || window.maximized_vertically;
                    if (maximized)
                        unmaximize(window);
                    if (maximized || this._unmaximized.has(id)) {
                        this._unmaximized.ask(window, frame);
                    } else {
                        this._lost.asking(window, frame);
                        placeFrame(window, frame);
                    }
                    this._minimumSizes.asked(window, {width, height});
                    return null;
                },
                forgetMinSize: (request, window) => {
                    this._minimumSizes.forgetLearned(window);
                    return null;
                },
                activate: (request, window) => {
                    // Focus alone: the shell can give it without raising, which keeps the stacking Quillmere's.
                    if (window.minimized)
                        window.unminimize();
                    window.focus(currentTime());
                    return null;
                },
                // As a click on it in the overview: onto its workspace, unminimized, raised and focused. The
                // overview is closed first: closing it focuses the window on top, which the one raised
                // becomes only once the shell next syncs its stacking.
                bringForward: (request, window) => {
                    Main.overview.hide();
                    Main.activateWindow(window, currentTime());
                    return null;
                },
                // Raised without the focus, which stays with the user's window.
                raiseUnderFocused: (request, window) => {
                    window.raise();
                    const focused = global.display.focus_window;
                    if (focused && focused !== window)
                        focused.raise();
                    return null;
                },
                setMinimized: switchState,
                setFullScreen: switchState,
                setKeepAbove: switchState,
                close: (request, window) => {
                    window.delete(currentTime());
                    return null;
                },
                setDesktops: (request, window) => setDesktops(window, (request.desktops || []).map(String)),
                setOutput: (request, window) => setOutput(window, String(request.output), this._identities),
                showDesktop: request => {
                    const workspace = workspaceById(request.desktop);
                    if (workspace)
                        workspace.activate(currentTime());
                    return null;
                },
                // With dynamic workspaces GNOME alone decides which workspaces there are: the empty one it
                // keeps at the end is the one an added desktop would be, and it would undo a removal.
                addDesktop: () => {
                    if (!Meta.prefs_get_dynamic_workspaces())
                        global.workspace_manager.append_new_workspace(false, currentTime());
                    return null;
                },
                removeDesktop: request => {
                    if (Meta.prefs_get_dynamic_workspaces())
                        return 'GNOME removes its empty workspaces itself';
                    const workspace = workspaceById(request.desktop);
                    if (workspace)
                        global.workspace_manager.remove_workspace(workspace, currentTime());
                    return null;
                },
                captureWindow: (request, window) => writeWindowPicture(window, request.size, this._pictures),
                movePointer: request => {
                    movePointer(request.position);
                    return null;
                },
            },
            takeShortcut: shortcut => this._grabShortcut(shortcut),
            refusedShortcut: 'the shell refused the shortcut',
            released: () => this._release(),
        });
    }

    // Whether the window's frame stands as a request left it: not full screen, maximized or in the user's
    // hands.
    _standsAsAsked(window) {
        return !window.fullscreen && !window.maximized_horizontally && !window.maximized_vertically &&
            !this._grabbed.has(String(window.get_id()));
    }

    start() {
        this._silence.start();
        const windows = allWindows();
        this._minimumSizes.keepOnly(new Set(windows.map(window => String(window.get_id()))));
        for (const window of windows) {
            try {
                this._windowCreated(window, false);
            } catch (error) {
                bridgeLog(`a window not watched: ${error}`);
            }
        }
        const protocol = this._protocol;
        const display = global.display;
        const manager = global.workspace_manager;
        this._links.connect(display, 'window-created', (_, window) => this._windowCreated(window, true));
        this._links.connect(display, 'notify::focus-window', () => protocol.focusChanged());
        this._links.connect(display, 'restacked', () => protocol.mark('stacking'));
        this._links.connect(display, 'workareas-changed', () => protocol.mark('outputs'));
        this._links.connect(display, 'grab-op-begin', (_, window) => this._grab(window, 'start'));
        this._links.connect(display, 'grab-op-end', (_, window) => this._grab(window, 'finish'));
        this._links.connect(display, 'accelerator-activated', (_, action) => this._pressed(action));
        this._links.connect(display, 'window-demands-attention', (_, window) => this._attentionAsked(window));
        this._readQuillmerePid();
        for (const signal of ['workspace-added', 'workspace-removed', 'workspaces-reordered',
            'active-workspace-changed']) {
            this._links.connect(manager, signal, () => {
                protocol.mark('desktops');
                protocol.mark('outputs');
                // Windows on a workspace after a removed one move up a number.
                protocol.markAllWindows();
            });
        }
        this._links.connect(Main.layoutManager, 'monitors-changed', () => this._readMonitors());
        // Which monitors have workspaces, and so which windows are on all of them.
        this._links.connect(new Gio.Settings({schema_id: 'org.gnome.mutter'}), 'changed::workspaces-only-on-primary',
            () => {
                protocol.mark('outputs');
                protocol.markAllWindows();
            });
        this._links.connect(cursorTracker(), 'position-invalidated', () => protocol.pointerMoved());
        // The first snapshot names the monitors as every later event will.
        readMonitorIdentities(this._cancellable, identities => {
            this._identities = identities;
            protocol.hello();
        });
    }

    // Mutter asks attention for a new window it did not focus that lies over the focused one, which each
    // panel shown anew does (the focus border round the focused window): the shell would tell "“Quillmere
    // panel 1” is ready". Quillmere brings forward itself each window of its own the user asked for, so none
    // needs the user's attention. The shell's handler, connected before any extension's, has made its
    // notification by now, and drops it as the demand goes.
    _attentionAsked(window) {
        if (this._quillmerePid && window.get_pid() === this._quillmerePid)
            window.unset_demands_attention();
    }

    _readQuillmerePid() {
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [this._quillmere]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, -1, this._cancellable, guarded((connection, result) => {
                try {
                    [this._quillmerePid] = connection.call_finish(result).deepUnpack();
                } catch (error) {
                    if (!error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                        bridgeLog(`Quillmere's process not found: ${error.message}`);
                }
            }));
    }

    _readMonitors() {
        readMonitorIdentities(this._cancellable, identities => {
            this._identities = identities;
            this._protocol.mark('outputs');
            this._protocol.markAllWindows();
        });
    }

    stop(reason) {
        this._protocol.stop(reason);
    }

    _release() {
        this._silence.stop();
        this._cancellable.cancel();
        try {
            this._pictures.remove();
        } catch (error) {
            bridgeLog(`pictures left behind: ${error}`);
        }
        this._minimumSizes.stop();
        this._unmaximized.stop();
        this._lost.stop();
        this._links.disconnectAll();
        for (const links of this._unshown.values())
            links.disconnectAll();
        this._unshown.clear();
        for (const action of this._shortcuts.values())
            this._releaseShortcut(action);
        this._shortcuts.clear();
    }

    // A call to Quillmere; a failure, the bus's timeout included, ends in a new Hello.
    _call(method, args, onAnswer, onFailure) {
        const signature = `(${'s'.repeat(args.length)})`;
        Gio.DBus.session.call(this._quillmere, bridgePath, bridgeInterface, method,
            new GLib.Variant(signature, args), new GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE,
            bridgeGivesUpAfterMs, this._cancellable, guarded((connection, result) => {
                this._silence.heard();
                let answer;
                try {
                    [answer] = connection.call_finish(result).deepUnpack();
                } catch (error) {
                    onFailure(error.message);
                    return;
                }
                onAnswer(answer);
            }));
    }

    // Hot keys

    _grabShortcut(shortcut) {
        const {name, keys, keyCode} = shortcut || {};
        if (this._shortcuts.has(String(name)))
            return true;
        const accelerator = acceleratorOf(String(keys || ''), keyCode);
        if (!accelerator)
            return false;
        const action = global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
        if (action === Meta.KeyBindingAction.NONE)
            return false;
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
            Shell.ActionMode.NORMAL | Shell.ActionMode.OVERVIEW);
        this._shortcuts.set(String(name), action);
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
                this._protocol.queue({type: 'shortcut', name});
        }
    }

    // The shell's signals

    _watchWindow(window) {
        const id = String(window.get_id());
        const own = this._protocol.know(window);
        for (const signal of windowChangeSignals) {
            own.connect(window, signal, () => {
                if (signal === 'size-changed') {
                    this._minimumSizes.resized(window);
                    this._unmaximized.resized(window);
                }
                if (signal === 'size-changed' || signal === 'position-changed')
                    this._lost.changed(window);
                this._protocol.markWindow(id);
                if (this._grabbed.has(id) && (signal === 'position-changed' || signal === 'size-changed'))
                    this._moveResize(window, 'step');
            });
        }
        own.connect(window, 'unmanaged', () => {
            this._grabbed.delete(id);
            this._unmaximized.forget(id);
            this._lost.forget(id);
            this._minimumSizes.forget(id);
            this._protocol.forget(id);
        });
    }

    // A Wayland window is created before its client has drawn it, without a size or a place yet, and
    // a frame set then is lost: it counts from the moment the shell shows it.
    _windowCreated(window, announce) {
        const id = String(window.get_id());
        if (this._protocol.knows(id) || this._unshown.has(id))
            return;
        const frame = window.get_frame_rect();
        if (frame.width > 0 && frame.height > 0) {
            this._watchWindow(window);
            if (announce)
                this._protocol.announce(id);
            return;
        }
        const waiting = new Links();
        this._unshown.set(id, waiting);
        const settle = shown => {
            waiting.disconnectAll();
            this._unshown.delete(id);
            if (shown) {
                this._watchWindow(window);
                this._protocol.announce(id);
            }
        };
        waiting.connect(window, 'shown', () => settle(true));
        waiting.connect(window, 'unmanaged', () => settle(false));
    }

    _grab(window, phase) {
        if (!window)
            return;
        const id = String(window.get_id());
        if (!this._protocol.knows(id))
            return;
        // What the user does with the window wins over a frame asked before.
        if (phase === 'start') {
            this._grabbed.add(id);
            this._unmaximized.forget(id);
            this._lost.forget(id);
            this._minimumSizes.inUsersHands(window);
        } else if (!this._grabbed.delete(id)) {
            return;
        }
        this._moveResize(window, phase);
    }

    _moveResize(window, phase) {
        this._protocol.queue({
            type: 'moveResize',
            id: String(window.get_id()),
            phase,
            frame: plainRect(window.get_frame_rect()),
            pointer: pointer(),
        });
    }
}
