// Installed into GNOME Shell for wayland-settle, as kwin-watch.js is loaded into KWin: on Watch it tells when
// a window titled Tiled changes its frame, by the shell's clock, and first makes the one at the top left
// active, so that a command aimed east has a neighbour to act on. Written once: with-gnome-session takes it
// as a probe and appends the entry of the module form the shell loads (ImportsEntry.js or ModuleEntry.js),
// which binds Gio, GLib and Meta.

const service = 'com.brenvald.QuillmereBench';
const watcherInterface = `<node><interface name="com.brenvald.QuillmereBench.Watcher">
  <method name="Watch"/>
  <method name="Unwatch"/>
</interface></node>`;

function tell(member, value) {
    Gio.DBus.session.call(service, '/Watch', service, member, new GLib.Variant('(s)', [String(value)]), null,
        Gio.DBusCallFlags.NONE, -1, null, null);
}

class Watcher {
    constructor() {
        this._connections = [];
    }

    Watch() {
        this.Unwatch();
        const windows = global.get_window_actors().map(actor => actor.meta_window)
            .filter(window => window.get_window_type() === Meta.WindowType.NORMAL &&
                (window.get_title() || '').startsWith('Tiled'));
        let topLeft = null;
        for (const window of windows) {
            // A move and resize at once sends both signals: one frame change is told once.
            let told = window.get_frame_rect();
            const moved = () => {
                const frame = window.get_frame_rect();
                if (frame.equal(told))
                    return;
                told = frame;
                tell('Moved', Date.now());
            };
            for (const signal of ['position-changed', 'size-changed'])
                this._connections.push([window, window.connect(signal, moved)]);
            const at = window.get_frame_rect();
            if (!topLeft || at.x + at.y < topLeft.get_frame_rect().x + topLeft.get_frame_rect().y)
                topLeft = window;
        }
        if (topLeft)
            topLeft.activate(global.get_current_time());
        tell('Ready', windows.length);
    }

    Unwatch() {
        for (const [window, id] of this._connections)
            window.disconnect(id);
        this._connections = [];
    }
}

class WatcherExtension {
    enable() {
        this._watcher = new Watcher();
        this._object = Gio.DBusExportedObject.wrapJSObject(watcherInterface, this._watcher);
        this._object.export(Gio.DBus.session, '/Watcher');
        this._name = Gio.bus_own_name(Gio.BusType.SESSION, 'com.brenvald.QuillmereBench.Watcher',
            Gio.BusNameOwnerFlags.NONE, null, null, null);
    }

    disable() {
        this._watcher.Unwatch();
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }
}
