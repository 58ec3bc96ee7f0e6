// Quillmere's bridge inside KWin: it reports KWin's windows, desktops, outputs, focus and pointer to
// Quillmere's D-Bus service and carries out what Quillmere asks. The protocol itself is the shared
// BridgeSession (src/platform/bridge/BridgeSession.js), which the build joins before this part; what
// differs between KWin's script APIs lives in an adapter (KWin5.js, KWin6.js). This part gives the session
// KWin's calls, timers, state and signals.
//
// It calls Quillmere's own connection, quillmereConnection, which Quillmere writes at the head of the copy
// it loads (its unique name on the bus, never given to another connection), and never whoever owns
// Quillmere's name: a script left behind by a Quillmere that ended has no one to talk to. Its Hello and calls
// prove quillmereToken, written there too, which no script another program loads into KWin knows, without
// showing it on the bus. Loaded without those lines, the script does not start (Main.js).

function bridgeLog(text) {
    print("quillmere bridge: " + text);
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

// KWin's minSize is the client's smallest size, without the title bar and borders KWin draws round it: the
// frame Quillmere lays out is that much larger. A client that draws its own has none.
function smallestFrame(window) {
    if (!window.minSize)
        return {width: 0, height: 0};
    var frame = window.frameGeometry, client = window.clientGeometry || frame;
    return {
        width: window.minSize.width + Math.max(0, frame.width - client.width),
        height: window.minSize.height + Math.max(0, frame.height - client.height)
    };
}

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
        minSize: smallestFrame(window),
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

// The signal of a window that KWin has begun to close, in either API: it is listed until it is removed.
var windowClosingSignals = ["windowClosed", "closed"];

// A request that switches a state of a window names it as KWin does.
function switchState(field) {
    return function (request, window) {
        window[field] = !!request[field];
        return null;
    };
}

// KWin never tells a script that a call failed: an answer that does not come is the only sign. So calls
// are watched, and those older than Quillmere ever holds a poll fail. Calls made since are left to run: after
// KWin was stopped a while, a Hello made at once must not fail with the calls from before.
function WatchedCalls() {
    this.out = {};          // call number -> when it was made and what to do when it fails
    this.count = 0;
    this.watchdog = makeTimer(this.check.bind(this));
}
WatchedCalls.prototype.call = function (method, args, onAnswer, onFailure) {
    var out = this.out;
    var number = ++this.count;
    out[number] = {madeAt: Date.now(), onFailure: onFailure};
    if (!this.watchdog.active)
        this.watchdog.start(bridgeGivesUpAfterMs);
    var answered = guarded(function (answer) {
        delete out[number];
        onAnswer(answer);
    });
    // callDBus takes the arguments one by one, the callback last: NextRequests has two, Events and Results
    // three, Hello five.
    if (args.length === 2)
        callDBus(quillmereConnection, bridgePath, bridgeInterface, method, args[0], args[1], answered);
    else if (args.length === 3)
        callDBus(quillmereConnection, bridgePath, bridgeInterface, method, args[0], args[1], args[2], answered);
    else
        callDBus(quillmereConnection, bridgePath, bridgeInterface, method, args[0], args[1], args[2], args[3],
                 args[4], answered);
};
WatchedCalls.prototype.check = function () {
    var now = Date.now();
    var failed = [];
    var oldest = null;
    for (var number in this.out) {
        if (now - this.out[number].madeAt >= bridgeGivesUpAfterMs) {
            failed.push(this.out[number].onFailure);
            delete this.out[number];
        } else if (oldest === null || this.out[number].madeAt < oldest) {
            oldest = this.out[number].madeAt;
        }
    }
    if (oldest !== null)
        this.watchdog.start(bridgeGivesUpAfterMs - (now - oldest));
    failed.forEach(function (onFailure) {
        onFailure("Quillmere does not answer");
    });
};

function startBridge(kwin) {
    var links = new Links();
    var shortcuts = {};     // names registered with KWin, which keeps them as long as the script runs
    var calls = new WatchedCalls();
    var session = new BridgeSession({
        api: kwin.api,
        token: quillmereToken,
        call: function (method, args, onAnswer, onFailure) {
            calls.call(method, args, onAnswer, onFailure);
        },
        timer: makeTimer,
        windowId: windowId,
        describeWindow: function (window) {
            return describeWindow(kwin, window);
        },
        stacking: kwin.stacking,
        activeWindow: kwin.activeWindow,
        // KWin raises the window it activates.
        focusBack: kwin.setActiveWindow,
        desktops: function () {
            return {desktops: kwin.desktops(), currentDesktop: kwin.currentDesktop()};
        },
        outputs: kwin.outputs,
        pointer: function () {
            return plainPoint(workspace.cursorPos);
        },
        requests: {
            setFrame: function (request, window) {
                if (window.fullScreen)
                    window.fullScreen = false;
                if (typeof window.setMaximize === "function")
                    window.setMaximize(false, false);
                window.frameGeometry = plainRect(request.frame);
                return null;
            },
            activate: activate,
            // KWin raises what it focuses already; a script's activation is not held back as a client's is.
            bringForward: activate,
            // Where KWin gives a script no raise without the focus, the panel is activated, and the session
            // hands the focus back at once, raising that window above it.
            raiseUnderFocused: function (request, window) {
                if (!kwin.raiseWindow)
                    return activate(request, window);
                var focused = kwin.activeWindow();
                kwin.raiseWindow(window);
                if (focused && focused !== window)
                    kwin.raiseWindow(focused);
                return null;
            },
            setMinimized: switchState("minimized"),
            setFullScreen: switchState("fullScreen"),
            close: function (request, window) {
                window.closeWindow();
                return null;
            },
            setKeepAbove: switchState("keepAbove"),
            setDesktops: function (request, window) {
                kwin.setDesktops(window, (request.desktops || []).map(String));
                return null;
            },
            showDesktop: function (request) {
                kwin.showDesktop(String(request.desktop));
                return null;
            },
            addDesktop: function () {
                kwin.addDesktop();
                return null;
            },
            removeDesktop: function (request) {
                kwin.removeDesktop(String(request.desktop));
                return null;
            }
        },
        takeShortcut: registerShortcutOnce,
        refusedShortcut: "KWin refused the shortcut",
        released: function () {
            links.disconnectAll();
            calls.watchdog.stop();
        }
    });

    function windowId(window) {
        return String(window.internalId);
    }

    function activate(request, window) {
        kwin.setActiveWindow(window);
        return null;
    }

    function registerShortcutOnce(shortcut) {
        var name = String(shortcut.name);
        if (shortcuts[name])
            return true;
        var registered = registerShortcut(name, String(shortcut.title || name), String(shortcut.keys || ""),
                                          function () {
                                              if (!session.stopped)
                                                  session.queue({type: "shortcut", name: name});
                                          });
        shortcuts[name] = registered !== false;
        return shortcuts[name];
    }

    function watchWindow(window) {
        var id = windowId(window);
        var own = session.know(window);
        windowChangeSignals.forEach(function (signal) {
            own.connect(window, signal, function () {
                session.markWindow(id);
                if (window.specialWindow)
                    session.mark("outputs");
            });
        });
        windowClosingSignals.forEach(function (signal) {
            own.connect(window, signal, function () {
                session.closing(id);
            });
        });
        own.connect(window, "stackingOrderChanged", function () {
            session.mark("stacking");
        });
        Object.keys(kwin.moveResizeSignals).forEach(function (phase) {
            own.connect(window, kwin.moveResizeSignals[phase], function () {
                // A step carries the frame as its last argument; the frame stands there already otherwise.
                var frame = phase === "step" ? arguments[arguments.length - 1] : window.frameGeometry;
                session.queue({
                    type: "moveResize",
                    id: id,
                    phase: phase,
                    frame: plainRect(frame),
                    pointer: plainPoint(workspace.cursorPos)
                });
            });
        });
    }

    kwin.windows().forEach(function (window) {
        try {
            watchWindow(window);
        } catch (error) {
            bridgeLog("a window not watched: " + error);
        }
    });
    var on = {
        windowAdded: function (window) {
            // Found at the start already, and announced by KWin just after.
            if (session.knows(windowId(window)))
                return;
            watchWindow(window);
            session.announce(windowId(window));
        },
        windowRemoved: function (window) {
            session.forget(windowId(window));
        },
        activeWindowChanged: function () {
            session.focusChanged();
        },
        desktopsChanged: function () {
            session.mark("desktops");
            session.mark("outputs");
        },
        outputsChanged: function () {
            session.mark("outputs");
        },
        pointerMoved: function () {
            session.pointerMoved();
        }
    };
    Object.keys(on).forEach(function (what) {
        kwin.workspaceSignals[what].forEach(function (signal) {
            links.connect(workspace, signal, on[what]);
        });
    });
    session.hello();
}
