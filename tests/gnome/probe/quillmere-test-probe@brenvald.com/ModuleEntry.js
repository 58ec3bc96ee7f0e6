
// The entry for GNOME 45 and later, which load an extension as an ES module (imports are hoisted, so they may
// come last).
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class ProbeEntry extends Extension {
    enable() {
        this._probe = new ProbeExtension();
        this._probe.enable();
    }

    disable() {
        this._probe.disable();
        this._probe = null;
    }
}
