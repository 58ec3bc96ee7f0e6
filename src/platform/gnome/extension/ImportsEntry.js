
// The entry for GNOME 43, which loads an extension as a script with `imports`; appended to the
// joined parts, whose functions read these bindings only once the shell has enabled the extension.
const {Clutter, Gio, GLib, Meta, Shell} = imports.gi;
const Cairo = imports.cairo;
const Main = imports.ui.main;
const shellVersion = imports.misc.config.PACKAGE_VERSION;

function init() {
    return new QuillmereBridge();
}
