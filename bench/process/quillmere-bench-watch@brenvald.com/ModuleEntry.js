
// The entry for GNOME 45 and later, which load an extension as an ES module (imports are hoisted, so they may
// come last).
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class WatcherEntry extends Extension {
    enable() {
        this._watcher = new WatcherExtension();
        this._watcher.enable();
    }

    disable() {
        this._watcher.disable();
        this._watcher = null;
    }
}
