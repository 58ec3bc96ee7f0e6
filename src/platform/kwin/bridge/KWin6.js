// The script API of KWin 6: windows, desktops and outputs as objects. Written from KWin's documentation;
// the tests run KWin 5.27.
function kwin6Api() {
    function desktopById(id) {
        var found = null;
        workspace.desktops.forEach(function (desktop) {
            if (String(desktop.id) === id)
                found = desktop;
        });
        return found;
    }
    return {
        api: "6",
        windows: function () {
            return workspace.windowList();
        },
        stacking: function () {
            return workspace.stackingOrder;
        },
        activeWindow: function () {
            return workspace.activeWindow;
        },
        setActiveWindow: function (window) {
            workspace.activeWindow = window;
        },
        // Without the focus, where this KWin gives scripts the call.
        raiseWindow: typeof workspace.raiseWindow === "function" ? function (window) {
            workspace.raiseWindow(window);
        } : null,
        desktopIdsOf: function (window) {
            if (window.onAllDesktops)
                return [];
            return window.desktops.map(function (desktop) {
                return String(desktop.id);
            });
        },
        setDesktops: function (window, ids) {
            if (ids.length === 0) {
                window.onAllDesktops = true;
                return;
            }
            var desktops = ids.map(desktopById).filter(function (desktop) {
                return desktop !== null;
            });
            if (desktops.length > 0)
                window.desktops = desktops;
        },
        desktops: function () {
            return workspace.desktops.map(function (desktop) {
                return {id: String(desktop.id), name: String(desktop.name)};
            });
        },
        currentDesktop: function () {
            return String(workspace.currentDesktop.id);
        },
        showDesktop: function (id) {
            var desktop = desktopById(id);
            if (desktop)
                workspace.currentDesktop = desktop;
        },
        addDesktop: function () {
            workspace.createDesktop(workspace.desktops.length, "");
        },
        removeDesktop: function (id) {
            var desktop = desktopById(id);
            if (desktop)
                workspace.removeDesktop(desktop);
        },
        outputs: function () {
            return workspace.screens.map(function (output) {
                return {
                    id: String(output.name),
                    manufacturer: String(output.manufacturer || ""),
                    model: String(output.model || ""),
                    serial: String(output.serialNumber || ""),
                    geometry: plainRect(output.geometry),
                    workArea: plainRect(workspace.clientArea(KWin.MaximizeArea, output, workspace.currentDesktop)),
                    scale: output.scale > 0 ? output.scale : 1
                };
            });
        },
        outputIdOf: function (window) {
            return window.output ? String(window.output.name) : "";
        },
        workspaceSignals: {
            windowAdded: ["windowAdded"],
            windowRemoved: ["windowRemoved"],
            activeWindowChanged: ["windowActivated"],
            desktopsChanged: ["currentDesktopChanged", "desktopsChanged"],
            outputsChanged: ["screensChanged", "virtualScreenGeometryChanged"],
            pointerMoved: ["cursorPosChanged"]
        },
        moveResizeSignals: {
            start: "interactiveMoveResizeStarted",
            step: "interactiveMoveResizeStepped",
            finish: "interactiveMoveResizeFinished"
        }
    };
}
