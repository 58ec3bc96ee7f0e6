// What GNOME Shell itself has of its windows and the pixels it shows, for the stories of the real application
// told from outside, and a user's actions there (focus, maximize, close, showing a workspace, pressing keys,
// working the pointer), on the session bus. Written once: with-gnome-session appends the entry of the module
// form the shell loads (ImportsEntry.js or ModuleEntry.js), which binds Clutter, Gio, GLib, Meta, Shell and
// Main.

const probeInterface = `<node><interface name="com.brenvald.QuillmereTest.Probe">
  <method name="Read"><arg type="s" direction="out"/></method>
  <method name="Focus"><arg type="u" direction="in"/></method>
  <method name="Maximize"><arg type="u" direction="in"/></method>
  <method name="Close"><arg type="u" direction="in"/></method>
  <method name="ShowWorkspace"><arg type="u" direction="in"/></method>
  <method name="Stick"><arg type="u" direction="in"/></method>
  <method name="MoveToMonitor"><arg type="u" direction="in"/><arg type="u" direction="in"/></method>
  <method name="Press"><arg type="au" direction="in"/></method>
  <method name="PressAt"><arg type="au" direction="in"/><arg type="u" direction="in"/></method>
  <method name="PointerTo"><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
  <method name="LeftButton"><arg type="b" direction="in"/></method>
  <method name="AskAttention"><arg type="u" direction="in"/></method>
  <method name="Minimize"><arg type="u" direction="in"/></method>
  <method name="LeaveOverview"/>
  <method name="ClearNotifications"/>
  <method name="PickColor"><arg type="i" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/><arg type="u" direction="out"/><arg type="u" direction="out"/></method>
</interface></node>`;

// The windows a person takes for the applications' own, whatever type the shell gives them: those it lists
// in its window switcher, that is, all but the ones it skips there (menus, panels, attached dialogs).
function applicationWindows() {
    return global.get_window_actors().map(actor => actor.meta_window)
        .filter(window => !window.is_skip_taskbar());
}

function windowsOf(pid) {
    return applicationWindows().filter(window => window.get_pid() === pid);
}

// The window a press where the pointer stands would reach, as the shell picks it: by where the window takes
// input, which may lag behind its frame (a zenity window just tiled took presses only within its old size
// until the shell's next frame). Null over the desktop or the shell's own parts.
function windowUnderPointer() {
    const [x, y] = global.get_pointer();
    let actor = global.stage.get_actor_at_pos(Clutter.PickMode.REACTIVE, x, y);
    for (; actor; actor = actor.get_parent()) {
        if (actor instanceof Meta.WindowActor) {
            const window = actor.get_meta_window();
            return {pid: window.get_pid(), title: window.get_title()};
        }
    }
    return null;
}

function plain(rect) {
    return {x: rect.x, y: rect.y, width: rect.width, height: rect.height};
}

class Probe {
    Read() {
        const focus = global.display.get_focus_window();
        const windows = applicationWindows().map(window => {
            const workspace = window.get_workspace();
            return {
                pid: window.get_pid(),
                frame: plain(window.get_frame_rect()),
                workspace: window.is_on_all_workspaces() || !workspace ? 0 : workspace.index() + 1,
                focused: window === focus,
                held: window === this._held,
                // Mutter sizes a new window before it shows it, and places it only as it shows it.
                shown: !!window.get_compositor_private()?.visible,
            };
        });
        // Every window the shell shows, Quillmere's panels included, and which of them has the focus.
        const stacking = global.display.sort_windows_by_stacking(global.get_window_actors().map(a => a.meta_window))
            .map(window => ({pid: window.get_pid(), title: window.get_title(), frame: plain(window.get_frame_rect()),
                focused: window === focus}));
        return JSON.stringify({
            windows,
            stacking,
            workspace: global.workspace_manager.get_active_workspace_index() + 1,
            workspaces: global.workspace_manager.get_n_workspaces(),
            overview: Main.overview.visible,
            pointer: global.get_pointer().slice(0, 2),
            underPointer: windowUnderPointer(),
            focusChanges: this._focusChanges,
            workArea: plain(Main.layoutManager.getWorkAreaForMonitor(Main.layoutManager.primaryIndex)),
            workAreas: Main.layoutManager.monitors.map(
                monitor => plain(Main.layoutManager.getWorkAreaForMonitor(monitor.index))),
            // The texts of the notifications in the message tray; GNOME 46 named bannerBodyText body.
            notifications: Main.messageTray.getSources().flatMap(source => source.notifications)
                .map(notification => notification.body ?? notification.bannerBodyText),
        });
    }

    Focus(pid) {
        for (const window of windowsOf(pid))
            window.activate(global.get_current_time());
    }

    // GNOME 49 took the directions out of maximize(), which now takes both.
    Maximize(pid) {
        for (const window of windowsOf(pid)) {
            if (typeof window.set_maximize_flags === 'function')
                window.maximize();
            else
                window.maximize(Meta.MaximizeFlags.BOTH);
        }
    }

    Close(pid) {
        for (const window of windowsOf(pid))
            window.delete(global.get_current_time());
    }

    // On every workspace, as from its window menu.
    Stick(pid) {
        for (const window of windowsOf(pid))
            window.stick();
    }

    // Onto another monitor, numbered by the shell's index.
    MoveToMonitor(pid, index) {
        for (const window of windowsOf(pid))
            window.move_to_monitor(index);
    }

    // For every window of the process, panels included, what Mutter does for a new window it did not focus
    // that lies over the focused one: it goes under that one, not yet kept above, and asks attention, which
    // Mutter marks only for a window that is hidden or has another over it.
    AskAttention(pid) {
        for (const actor of global.get_window_actors()) {
            const window = actor.meta_window;
            if (window.get_pid() === pid) {
                if (window.is_above())
                    window.unmake_above();
                window.lower();
                window.set_demands_attention();
            }
        }
    }

    Minimize(pid) {
        for (const window of windowsOf(pid))
            window.minimize();
    }

    // As a user who clears the notifications, whose banners stand over the top of the windows: the shell's
    // own about a session of root's without a display manager among them.
    ClearNotifications() {
        for (const source of Main.messageTray.getSources())
            source.destroy();
    }

    ShowWorkspace(number) {
        const workspace = global.workspace_manager.get_workspace_by_index(number - 1);
        if (workspace)
            workspace.activate(global.get_current_time());
    }
}

// The keys by their key symbols, held down in order and let go in reverse, as fingers on a chord do; the
// headless session has no keyboard, so a virtual one of the shell's own seat presses them.
Probe.prototype.Press = function (keyvals) {
    this.PressAt(keyvals, 0);
};

// The keys held as Press holds them, and then the key at a place on the keyboard by its X key code, as the
// keyboard sends it whatever the layout makes it type (0 for none).
Probe.prototype.PressAt = function (keyvals, keyCode) {
    if (!this._keyboard) {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    }
    // The device takes the kernel's key number, which X key codes are 8 past.
    const evdevOffset = 8;
    for (const keyval of keyvals)
        this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.PRESSED);
    if (keyCode) {
        this._keyboard.notify_key(GLib.get_monotonic_time(), keyCode - evdevOffset, Clutter.KeyState.PRESSED);
        this._keyboard.notify_key(GLib.get_monotonic_time(), keyCode - evdevOffset, Clutter.KeyState.RELEASED);
    }
    for (const keyval of [...keyvals].reverse())
        this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.RELEASED);
};

// The pointer as a mouse of the shell's own seat moves it and presses its left button, on the desktop rather
// than the overview the session starts in. The mouse is plugged in as the probe starts: the shell takes a
// new device in on its input thread, and drops what the device tells before that. Its events carry the time
// they are made, as a mouse's do: the time of the shell's current event, which outside any event is that of
// one long past, gave two presses the same time, and a client took the second for a double click.
Probe.prototype.plugPointer = function () {
    const seat = Clutter.get_default_backend().get_default_seat();
    this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
};

// GNOME 50 stops a motion at a pointer barrier it crosses, such as the hot corner's at the top left, where
// the pointer stands in a session that never moved it: a second motion goes on from where the first stopped.
Probe.prototype.PointerTo = function (x, y) {
    this._leaveOverview();
    for (let motion = 0; motion < 2; motion++)
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), x, y);
};

// The shell ignores a hide asked while it still brings in the overview the session starts with: the
// overview is sent away again once it is shown, until it is hidden.
Probe.prototype._leaveOverview = function () {
    if (!Main.overview.visible || this._leaving)
        return;
    Main.overview.hide();
    const shown = Main.overview.connect('shown', () => Main.overview.hide());
    const hidden = Main.overview.connect('hidden', () => {
        Main.overview.disconnect(shown);
        Main.overview.disconnect(hidden);
        this._leaving = false;
    });
    this._leaving = true;
};

// As a user who leaves the overview, which the shell shows as the session starts.
Probe.prototype.LeaveOverview = function () {
    this._leaveOverview();
};

// How often the shell moved the focus, to any window or to none: a focus taken and handed back at once
// leaves no trace in where it stands.
Probe.prototype.countFocusChanges = function () {
    this._focusChanges = 0;
    this._focusWatch = global.display.connect('notify::focus-window', () => this._focusChanges++);
};

Probe.prototype.LeftButton = function (down) {
    this._pointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY,
        down ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
};

// The window the user's hand moves or resizes now, from the shell's start of that grab to its end.
Probe.prototype.watchGrabs = function () {
    this._grabs = [
        global.display.connect('grab-op-begin', (display, window) => {
            this._held = window;
        }),
        global.display.connect('grab-op-end', () => {
            this._held = null;
        }),
    ];
};

Probe.prototype.unwatchGrabs = function () {
    for (const grab of this._grabs)
        global.display.disconnect(grab);
};

// The red, green and blue of a pixel on the screen as the shell composites it, every window and shade over
// it, as its colour picker reads it. The answer waits for the shell's next paint.
Probe.prototype.PickColorAsync = function ([x, y], invocation) {
    const screenshot = new Shell.Screenshot();
    screenshot.pick_color(x, y, (_, result) => {
        try {
            const [, color] = screenshot.pick_color_finish(result);
            invocation.return_value(new GLib.Variant('(uuu)', [color.red, color.green, color.blue]));
        } catch (error) {
            invocation.return_gerror(error);
        }
    });
};

class ProbeExtension {
    enable() {
        const probe = new Probe();
        probe.plugPointer();
        probe.countFocusChanges();
        probe.watchGrabs();
        this._probe = probe;
        this._object = Gio.DBusExportedObject.wrapJSObject(probeInterface, probe);
        this._object.export(Gio.DBus.session, '/Probe');
        this._name = Gio.bus_own_name(Gio.BusType.SESSION, 'com.brenvald.QuillmereTest.Probe',
            Gio.BusNameOwnerFlags.NONE, null, null, null);
    }

    disable() {
        global.display.disconnect(this._probe._focusWatch);
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._probe.unwatchGrabs();
    }
}
