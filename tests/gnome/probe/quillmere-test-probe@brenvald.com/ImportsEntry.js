
// The entry for GNOME 43, which loads an extension as a script with `imports`.
const {Clutter, Gio, GLib, Meta, Shell} = imports.gi;
const Main = imports.ui.main;

function init() {
    return new ProbeExtension();
}
