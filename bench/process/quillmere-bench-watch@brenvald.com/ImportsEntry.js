
// The entry for GNOME 43, which loads an extension as a script with `imports`.
const {Gio, GLib, Meta} = imports.gi;

function init() {
    return new WatcherExtension();
}
