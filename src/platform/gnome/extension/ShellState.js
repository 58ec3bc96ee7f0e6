// The shell's state as the protocol tells it: windows, workspaces, monitors and the pointer.

const specialTypes = ['DESKTOP', 'DOCK', 'SPLASHSCREEN', 'TOOLBAR', 'NOTIFICATION'];

function hasType(window, names) {
    const type = clientsType(window);
    return names.some(name => Meta.WindowType[name] === type);
}

// The window's type as KWin and X11 tell it, the one its client gave. A Wayland client gives none, and Mutter
// makes its window a modal dialog once the client asks for modality, with a parent or without (zenity's
// windows from GTK 4 on): one without a parent is the application's own window, normal.
function clientsType(window) {
    const type = window.get_window_type();
    const ownModal = type === Meta.WindowType.MODAL_DIALOG && window.get_transient_for() === null &&
        window.get_client_type() === Meta.WindowClientType.WAYLAND;
    return ownModal ? Meta.WindowType.NORMAL : type;
}

// Requests come from outside any input event, whose time the shell would otherwise take; without a time,
// Mutter guesses which window should have the focus.
function currentTime() {
    return global.display.get_current_time_roundtrip();
}

// Desktop ids are numbers from 1 that stay with a workspace for the shell's life: GNOME removes empty
// workspaces wherever they stand and moves the ones after up, but Quillmere's Spaces, their layouts and
// the session it saves must stay with the workspaces themselves. The workspaces first seen are numbered in
// order, so that without removals an id is the workspace's number; an id is never given again.
const workspaceIds = new Map();     // workspace -> id
let nextWorkspaceId = 1;

function workspaces() {
    const manager = global.workspace_manager;
    const all = [];
    for (let index = 0; index < manager.get_n_workspaces(); index++)
        all.push(manager.get_workspace_by_index(index));
    return all;
}

function workspaceId(workspace) {
    if (!workspaceIds.has(workspace)) {
        const present = workspaces();
        for (const known of [...workspaceIds.keys()]) {
            if (!present.includes(known))
                workspaceIds.delete(known);
        }
        for (const seen of present) {
            if (!workspaceIds.has(seen))
                workspaceIds.set(seen, String(nextWorkspaceId++));
        }
    }
    return workspaceIds.get(workspace) || '';
}

function workspaceById(id) {
    return workspaces().find(workspace => workspaceId(workspace) === String(id)) || null;
}

// Output ids are the monitors' connectors ("DP-1"), where known, else "monitor-N" by the shell's index.
function monitorId(identities, index) {
    const identity = identities.get(index);
    return identity ? identity.connector : `monitor-${index}`;
}

// The shell tells extensions its monitors by index only; their connectors and makers come from Mutter's
// display configuration service, which the shell itself answers. Reads them, as index -> identity.
function readMonitorIdentities(cancellable, onRead) {
    Gio.DBus.session.call('org.gnome.Mutter.DisplayConfig', '/org/gnome/Mutter/DisplayConfig',
        'org.gnome.Mutter.DisplayConfig', 'GetCurrentState', null, null, Gio.DBusCallFlags.NONE, 5000,
        cancellable, guarded((connection, result) => {
            const identities = new Map();
            try {
                const [, monitors] = connection.call_finish(result).deepUnpack();
                const manager = global.backend.get_monitor_manager();
                for (const [[connector, vendor, product, serial]] of monitors) {
                    const index = manager.get_monitor_for_connector(connector);
                    if (index >= 0)
                        identities.set(index, {connector, vendor, product, serial});
                }
            } catch (error) {
                if (error.matches && error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                    return;
                bridgeLog(`monitors named by index: ${error.message}`);
            }
            onRead(identities);
        }));
}

// `minimumSize` is the smallest frame its client accepts, as far as it is known; `learned` whether it was
// learned, not declared by the client.
function describeWindow(window, identities, minimumSize, learned) {
    const app = Shell.WindowTracker.get_default().get_window_app(window);
    const appId = app ? String(app.get_id() || '') : '';
    const workspace = window.get_workspace();
    return {
        id: String(window.get_id()),
        pid: window.get_pid() > 0 ? window.get_pid() : 0,
        resourceClass: String(window.get_wm_class() || ''),
        resourceName: String(window.get_wm_class_instance() || ''),
        // The tracker names windows without a desktop entry "window:N".
        desktopFile: appId.startsWith('window:') ? '' : appId.replace(/\.desktop$/, ''),
        caption: String(window.get_title() || ''),
        frame: plainRect(window.get_frame_rect()),
        minSize: minimumSize,
        minSizeLearned: learned,
        normal: hasType(window, ['NORMAL']),
        dialog: hasType(window, ['DIALOG', 'MODAL_DIALOG']),
        transient: window.get_transient_for() !== null,
        special: hasType(window, specialTypes),
        minimized: !!window.minimized,
        fullScreen: !!window.fullscreen,
        keepAbove: !!window.is_above(),
        closeable: !!window.can_close(),
        moveable: !!window.allows_move(),
        resizeable: !!window.allows_resize(),
        desktops: window.is_on_all_workspaces() || !workspace ? [] : [workspaceId(workspace)],
        output: monitorId(identities, window.get_monitor()),
    };
}

function allWindows() {
    const windows = global.get_window_actors().map(actor => actor.get_meta_window()).filter(w => w);
    return global.display.sort_windows_by_stacking(windows);
}

function desktopsState() {
    const desktops = workspaces().map((workspace, index) =>
        ({id: workspaceId(workspace), name: String(Meta.prefs_get_workspace_name(index) || '')}));
    return {desktops, currentDesktop: workspaceId(global.workspace_manager.get_active_workspace())};
}

// The workspaces a monitor shows, as the protocol names them: with workspaces only on the primary monitor,
// that one has them to itself and the others have none, what is on those being on every workspace.
function workspacesShown(index) {
    if (!Meta.prefs_get_workspaces_only_on_primary())
        return 'shared';
    return index === Main.layoutManager.primaryIndex ? 'own' : 'none';
}

function outputs(identities) {
    return Main.layoutManager.monitors.map(monitor => {
        const identity = identities.get(monitor.index);
        return {
            id: monitorId(identities, monitor.index),
            manufacturer: identity ? identity.vendor : '',
            model: identity ? identity.product : '',
            serial: identity ? identity.serial : '',
            geometry: plainRect(monitor),
            workArea: plainRect(Main.layoutManager.getWorkAreaForMonitor(monitor.index)),
            scale: global.display.get_monitor_scale(monitor.index),
            desktops: workspacesShown(monitor.index),
        };
    });
}

function pointer() {
    const [x, y] = global.get_pointer();
    return {x, y};
}

// Any key, button or motion of the user's resets it, those the shell keeps for itself included.
function userIdle() {
    return global.backend.get_core_idle_monitor().get_idletime();
}

function movePointer(position) {
    warpPointer(Math.round(position.x), Math.round(position.y));
}

// The change signals of a window after which a field of its description may differ.
const windowChangeSignals = [
    'position-changed', 'size-changed', 'workspace-changed', 'notify::title', 'notify::minimized',
    'notify::fullscreen', 'notify::above', 'notify::wm-class', 'notify::on-all-workspaces',
    'notify::window-type', 'notify::gtk-application-id',
];
