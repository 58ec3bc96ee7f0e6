// Quillmere's bridge inside KWin: it reports KWin's windows, desktops, outputs, focus and pointer to
// Quillmere's D-Bus service and carries out what Quillmere asks, as src/platform/bridge/BridgeProtocol.h
// lays down. What differs between KWin's script APIs lives in an adapter (KWin5.js, KWin6.js); this part
// speaks only to the adapter and to callDBus.
//
// A KWin script runs inside the compositor: an exception that escapes a callback is reported by KWin and
// costs nothing else, but it would leave this bridge half done. So every callback is guarded, and a window
// that cannot be read is left out rather than stopping the rest.

var bridgeService = "com.brenvald.Quillmere";
var bridgePath = "/com/brenvald/Quillmere/Bridge";
var bridgeInterface = "com.brenvald.Quillmere.Bridge1";
var bridgeProtocolVersion = "1";
// A call unanswered for longer than Quillmere holds a poll means Quillmere is gone or stuck.
var bridgeGivesUpAfterMs = 30000;
var bridgeRetryAfterMs = 1000;
var pointerIntervalMs = 1000 / 30;

function bridgeLog(text) {
    print("quillmere bridge: " + text);
}

// Wraps a callback so that nothing it throws leaves it.
function guarded(callback) {
    return function () {
        try {
            return callback.apply(this, arguments);
        } catch (error) {
            bridgeLog(String(error && error.stack ? error + "\n" + error.stack : error));
        }
    };
}

function plainRect(r) {
    return {x: r.x, y: r.y, width: r.width, height: r.height};
}

function plainPoint(p) {
    return {x: p.x, y: p.y};
}

// A timer that is made once and started again, so that the engine never collects a pending one.
function makeTimer(callback) {
    var timer = new QTimer();
    timer.singleShot = true;
    timer.timeout.connect(guarded(callback));
    return timer;
}

// Connections to KWin's signals, kept so that a stopped bridge can undo them all. A signal that this KWin
// lacks is skipped: the adapters name the signals of every version they serve.
function Links() {
    this.all = [];
}
Links.prototype.connect = function (object, signal, callback) {
    if (!object || !object[signal] || typeof object[signal].connect !== "function")
        return;
    var wrapped = guarded(callback);
    object[signal].connect(wrapped);
    this.all.push({object: object, signal: signal, callback: wrapped});
};
Links.prototype.disconnectAll = function () {
    this.all.forEach(function (link) {
        try {
            link.object[link.signal].disconnect(link.callback);
        } catch (error) {
            // The object is gone already, and its connections with it.
        }
    });
    this.all = [];
};

function describeWindow(kwin, window) {
    var desktopFile = String(window.desktopFileName || "");
    return {
        id: String(window.internalId),
        pid: window.pid > 0 ? window.pid : 0,
        resourceClass: String(window.resourceClass || ""),
        resourceName: String(window.resourceName || ""),
        desktopFile: desktopFile.replace(/\.desktop$/, ""),
        caption: String(window.caption || ""),
        frame: plainRect(window.frameGeometry),
        minSize: window.minSize ? {width: window.minSize.width, height: window.minSize.height}
                                : {width: 0, height: 0},
        normal: !!window.normalWindow,
        dialog: !!window.dialog,
        transient: !!window.transient,
        special: !!window.specialWindow,
        minimized: !!window.minimized,
        fullScreen: !!window.fullScreen,
        keepAbove: !!window.keepAbove,
        closeable: !!window.closeable,
        moveable: !!window.moveable,
        resizeable: !!window.resizeable,
        desktops: kwin.desktopIdsOf(window),
        output: kwin.outputIdOf(window)
    };
}

// Every signal of a window after which one of the fields Quillmere is told may differ, in either API.
var windowChangeSignals = [
    "frameGeometryChanged", "captionChanged", "minimizedChanged", "clientMinimized", "clientUnminimized",
    "fullScreenChanged", "keepAboveChanged", "desktopChanged", "desktopsChanged", "desktopPresenceChanged",
    "x11DesktopIdsChanged", "screenChanged", "outputChanged", "closeableChanged", "windowClassChanged",
    "desktopFileNameChanged", "transientChanged", "moveResizedChanged"
];

function startBridge(kwin) {
    var links = new Links();
    var windowLinks = {};   // id -> Links of that window
    var windows = {};       // id -> KWin's window object, for every window KWin manages
    var state = {
        stopped: false,
        epoch: 0,           // counts Hellos; answers to calls of an earlier one are ignored
        session: null,      // Quillmere's session once it accepted the latest Hello
        queue: [],          // events and marks of what changed, oldest first, not yet sent
        sending: false,     // an Events call is out
        polling: false,     // a NextRequests call is out
        calls: {},          // call number -> when it was made, for the watchdog
        callCount: 0,
        changeQueued: {},   // id -> a mark for the window is in the queue
        pointerQueued: false,
        lastPointerAt: 0,
        shortcuts: {}       // names registered with KWin, which keeps them as long as the script runs
    };
    // What Quillmere was last told, as JSON texts, so that only real changes are sent.
    var told = {windows: {}, stacking: "", active: "", desktops: "", outputs: "", pointer: ""};

    var flushTimer = makeTimer(flush);
    var pointerTimer = makeTimer(queuePointer);
    var watchdog = makeTimer(checkCalls);
    var retryTimer = makeTimer(hello);

    function windowId(window) {
        return String(window.internalId);
    }

    function call(method, args, onAnswer) {
        var number = ++state.callCount;
        var epoch = state.epoch;
        state.calls[number] = Date.now();
        if (!watchdog.active)
            watchdog.start(bridgeGivesUpAfterMs);
        var answered = guarded(function (answer) {
            delete state.calls[number];
            if (state.stopped || epoch !== state.epoch)
                return;
            onAnswer(String(answer));
        });
        // callDBus takes the arguments one by one, the callback last.
        if (args.length === 1)
            callDBus(bridgeService, bridgePath, bridgeInterface, method, args[0], answered);
        else if (args.length === 2)
            callDBus(bridgeService, bridgePath, bridgeInterface, method, args[0], args[1], answered);
        else
            callDBus(bridgeService, bridgePath, bridgeInterface, method, args[0], args[1], args[2], answered);
    }

    function parse(answer) {
        try {
            return JSON.parse(answer);
        } catch (error) {
            bridgeLog("an answer that is not JSON: " + answer);
            return null;
        }
    }

    // Stops when Quillmere says so: true when it did.
    function stoppedBy(answer) {
        if (answer && answer.stop === true) {
            stop("Quillmere ended this session");
            return true;
        }
        return false;
    }

    // KWin never tells a script that a call failed: an answer that does not come is the only sign.
    function checkCalls() {
        var now = Date.now();
        var oldest = now;
        for (var number in state.calls)
            oldest = Math.min(oldest, state.calls[number]);
        if (now - oldest >= bridgeGivesUpAfterMs) {
            bridgeLog("Quillmere does not answer; saying hello again");
            state.epoch++;
            state.session = null;
            state.calls = {};
            state.sending = false;
            state.polling = false;
            retryTimer.start(bridgeRetryAfterMs);
        } else if (oldest < now) {
            watchdog.start(bridgeGivesUpAfterMs - (now - oldest));
        }
    }

    function stop(reason) {
        if (state.stopped)
            return;
        bridgeLog("stopped: " + reason);
        state.stopped = true;
        state.session = null;
        links.disconnectAll();
        for (var id in windowLinks)
            windowLinks[id].disconnectAll();
        windowLinks = {};
        [flushTimer, pointerTimer, watchdog, retryTimer].forEach(function (timer) {
            timer.stop();
        });
    }

    // Everything Quillmere is told, as the start of a new session, bottom to top.
    function snapshot() {
        told.windows = {};
        var described = [];
        kwin.stacking().forEach(function (window) {
            try {
                var description = describeWindow(kwin, window);
                described.push(description);
                told.windows[description.id] = JSON.stringify(description);
            } catch (error) {
                bridgeLog("a window left out: " + error);
            }
        });
        var desktops = desktopsState();
        var outputs = kwin.outputs();
        var active = activeId();
        var pointer = plainPoint(workspace.cursorPos);
        told.stacking = JSON.stringify(stackingOrder());
        told.active = JSON.stringify(active);
        told.desktops = JSON.stringify(desktops);
        told.outputs = JSON.stringify(outputs);
        told.pointer = JSON.stringify(pointer);
        return {
            windows: described,
            activeWindow: active,
            desktops: desktops.desktops,
            currentDesktop: desktops.currentDesktop,
            outputs: outputs,
            pointer: pointer
        };
    }

    function hello() {
        if (state.stopped)
            return;
        state.epoch++;
        state.session = null;
        state.queue = [];
        state.changeQueued = {};
        state.pointerQueued = false;
        state.sending = false;
        state.polling = false;
        var taken = snapshot();
        call("Hello", [bridgeProtocolVersion, kwin.api, JSON.stringify(taken)], function (text) {
            var answer = parse(text);
            if (!answer || answer.accepted !== true) {
                stop("Quillmere refused the bridge: " + (answer && answer.reason ? answer.reason : text));
                return;
            }
            state.session = String(answer.session);
            poll();
            scheduleFlush();
            (answer.shortcuts || []).forEach(function (shortcut) {
                try {
                    registerShortcutOnce(shortcut);
                } catch (error) {
                    bridgeLog("a shortcut not registered: " + error);
                }
            });
        });
    }

    function registerShortcutOnce(shortcut) {
        var name = String(shortcut.name);
        if (state.shortcuts[name])
            return true;
        var registered = registerShortcut(name, String(shortcut.title || name), String(shortcut.keys || ""),
                                          function () {
                                              if (!state.stopped)
                                                  queue({type: "shortcut", name: name});
                                          });
        state.shortcuts[name] = registered !== false;
        return state.shortcuts[name];
    }

    // Events

    function scheduleFlush() {
        if (!flushTimer.active)
            flushTimer.start(0);
    }

    function queue(event) {
        state.queue.push(event);
        scheduleFlush();
    }

    // Marks stand for "this changed": they become events when the batch is sent, with the state of then,
    // and only where it differs from what Quillmere was told.
    function mark(what, id) {
        queue({mark: what, id: id});
    }

    function markWindow(id) {
        if (state.changeQueued[id])
            return;
        state.changeQueued[id] = true;
        mark("window", id);
    }

    function stackingOrder() {
        return kwin.stacking().map(windowId).filter(function (id) {
            return told.windows[id] !== undefined;
        });
    }

    function activeId() {
        var active = kwin.activeWindow();
        return active ? windowId(active) : null;
    }

    function desktopsState() {
        return {desktops: kwin.desktops(), currentDesktop: kwin.currentDesktop()};
    }

    // What a mark has become by now, if Quillmere does not know it yet.
    function eventFor(item) {
        switch (item.mark) {
        case "added": {
            var window = windows[item.id];
            if (!window)
                return null;
            var description = describeWindow(kwin, window);
            told.windows[item.id] = JSON.stringify(description);
            return {type: "windowAdded", window: description};
        }
        case "window": {
            delete state.changeQueued[item.id];
            if (!windows[item.id] || told.windows[item.id] === undefined)
                return null;
            var changed = describeWindow(kwin, windows[item.id]);
            var text = JSON.stringify(changed);
            if (text === told.windows[item.id])
                return null;
            told.windows[item.id] = text;
            return {type: "windowChanged", window: changed};
        }
        case "removed":
            if (told.windows[item.id] === undefined)
                return null;
            delete told.windows[item.id];
            return {type: "windowRemoved", id: item.id};
        }
        return changedState(item.mark);
    }

    function changedState(what) {
        var value;
        var event;
        switch (what) {
        case "stacking":
            value = stackingOrder();
            event = {type: "stacking", order: value};
            break;
        case "active":
            value = activeId();
            event = {type: "activeWindow", id: value};
            break;
        case "desktops":
            value = desktopsState();
            event = {type: "desktops", desktops: value.desktops, currentDesktop: value.currentDesktop};
            break;
        case "outputs":
            value = kwin.outputs();
            event = {type: "outputs", outputs: value};
            break;
        case "pointer":
            state.pointerQueued = false;
            state.lastPointerAt = Date.now();
            value = plainPoint(workspace.cursorPos);
            event = {type: "pointer", position: value};
            break;
        default:
            return null;
        }
        var text = JSON.stringify(value);
        if (text === told[what])
            return null;
        told[what] = text;
        return event;
    }

    function flush() {
        if (state.stopped || state.session === null || state.sending || state.queue.length === 0)
            return;
        var items = state.queue;
        state.queue = [];
        var events = [];
        items.forEach(function (item) {
            try {
                var event = item.mark ? eventFor(item) : item;
                if (event)
                    events.push(event);
            } catch (error) {
                bridgeLog("an event left out: " + error);
            }
        });
        if (events.length === 0)
            return;
        state.sending = true;
        call("Events", [state.session, JSON.stringify(events)], function (text) {
            state.sending = false;
            if (stoppedBy(parse(text)))
                return;
            if (state.queue.length > 0)
                scheduleFlush();
        });
    }

    function queuePointer() {
        if (state.pointerQueued)
            return;
        var wait = state.lastPointerAt + pointerIntervalMs - Date.now();
        if (wait > 0) {
            if (!pointerTimer.active)
                pointerTimer.start(Math.ceil(wait));
            return;
        }
        state.pointerQueued = true;
        mark("pointer");
    }

    // Requests

    function poll() {
        if (state.stopped || state.session === null || state.polling)
            return;
        state.polling = true;
        call("NextRequests", [state.session], function (text) {
            state.polling = false;
            var answer = parse(text);
            if (stoppedBy(answer))
                return;
            if (Array.isArray(answer))
                carryOut(answer);
            poll();
        });
    }

    function carryOut(requests) {
        var results = [];
        requests.forEach(function (request) {
            var result = {request: request.request, ok: true};
            try {
                var error = perform(request);
                if (error) {
                    result.ok = false;
                    result.error = error;
                }
            } catch (thrown) {
                result.ok = false;
                result.error = String(thrown);
            }
            if (typeof request.request === "number")
                results.push(result);
        });
        if (results.length > 0 && state.session !== null)
            call("Results", [state.session, JSON.stringify(results)], function (text) {
                stoppedBy(parse(text));
            });
    }

    // Carries out one request; answers an error text when it could not.
    function perform(request) {
        var window = request.window !== undefined ? windows[String(request.window)] : null;
        // A window that went away is skipped: its removal is on its way to Quillmere already.
        if (request.window !== undefined && !window)
            return null;
        switch (request.type) {
        case "setFrame":
            if (window.fullScreen)
                window.fullScreen = false;
            if (typeof window.setMaximize === "function")
                window.setMaximize(false, false);
            window.frameGeometry = plainRect(request.frame);
            return null;
        case "activate":
            kwin.setActiveWindow(window);
            return null;
        case "setMinimized":
            window.minimized = !!request.minimized;
            return null;
        case "setFullScreen":
            window.fullScreen = !!request.fullScreen;
            return null;
        case "close":
            window.closeWindow();
            return null;
        case "setKeepAbove":
            window.keepAbove = !!request.keepAbove;
            return null;
        case "setDesktops":
            kwin.setDesktops(window, (request.desktops || []).map(String));
            return null;
        case "showDesktop":
            kwin.showDesktop(String(request.desktop));
            return null;
        case "addDesktop":
            kwin.addDesktop();
            return null;
        case "removeDesktop":
            kwin.removeDesktop(String(request.desktop));
            return null;
        case "registerShortcut":
            return registerShortcutOnce(request.shortcut) ? null : "KWin refused the shortcut";
        case "ping":
            return null;
        }
        return "no such request: " + request.type;
    }

    // KWin's signals

    function watchWindow(window) {
        var id = windowId(window);
        var own = new Links();
        windowLinks[id] = own;
        windowChangeSignals.forEach(function (signal) {
            own.connect(window, signal, function () {
                markWindow(id);
                if (window.specialWindow)
                    mark("outputs");
            });
        });
        own.connect(window, "stackingOrderChanged", function () {
            mark("stacking");
        });
        Object.keys(kwin.moveResizeSignals).forEach(function (phase) {
            own.connect(window, kwin.moveResizeSignals[phase], function () {
                // A step carries the frame as its last argument; the frame stands there already otherwise.
                var frame = phase === "step" ? arguments[arguments.length - 1] : window.frameGeometry;
                queue({
                    type: "moveResize",
                    id: id,
                    phase: phase,
                    frame: plainRect(frame),
                    pointer: plainPoint(workspace.cursorPos)
                });
            });
        });
    }

    function windowAdded(window) {
        var id = windowId(window);
        // Found at the start already, and announced by KWin just after.
        if (windows[id])
            return;
        windows[id] = window;
        watchWindow(window);
        mark("added", id);
        mark("stacking");
        // A panel that comes or goes changes the work area.
        mark("outputs");
    }

    function windowRemoved(window) {
        var id = windowId(window);
        delete windows[id];
        if (windowLinks[id]) {
            windowLinks[id].disconnectAll();
            delete windowLinks[id];
        }
        mark("removed", id);
        mark("stacking");
        mark("outputs");
    }

    kwin.windows().forEach(function (window) {
        try {
            windows[windowId(window)] = window;
            watchWindow(window);
        } catch (error) {
            bridgeLog("a window not watched: " + error);
        }
    });
    var on = {
        windowAdded: windowAdded,
        windowRemoved: windowRemoved,
        activeWindowChanged: function () {
            mark("active");
        },
        desktopsChanged: function () {
            mark("desktops");
            mark("outputs");
        },
        outputsChanged: function () {
            mark("outputs");
        },
        pointerMoved: queuePointer
    };
    Object.keys(on).forEach(function (what) {
        kwin.workspaceSignals[what].forEach(function (signal) {
            links.connect(workspace, signal, on[what]);
        });
    });
    hello();
}
