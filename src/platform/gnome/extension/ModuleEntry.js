
// The entry for GNOME 45 and later, which load an extension as an ES module; appended to the joined parts
// (imports are hoisted, so they may come last).
import Cairo from 'cairo';
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {PACKAGE_VERSION as shellVersion} from 'resource:///org/gnome/shell/misc/config.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class QuillmereBridgeExtension extends Extension {
    enable() {
        this._bridge = new QuillmereBridge();
        this._bridge.enable();
    }

    disable() {
        this._bridge.disable();
        this._bridge = null;
    }
}
