// The script API of KWin 5.27: clients, desktops as numbers from 1, screens as numbers from 0.
function kwin5Api() {
    function screenId(screen) {
        return "screen-" + screen;
    }
    return {
        api: "5",
        windows: function () {
            return workspace.clientList();
        },
        stacking: function () {
            return workspace.clientList().slice().sort(function (a, b) {
                return a.stackingOrder - b.stackingOrder;
            });
        },
        activeWindow: function () {
            return workspace.activeClient;
        },
        setActiveWindow: function (window) {
            workspace.activeClient = window;
        },
        // A script has no raise without the focus here.
        raiseWindow: null,
        // A window's list of desktops reads as a type the script engine does not know; their numbers do.
        desktopIdsOf: function (window) {
            if (window.onAllDesktops)
                return [];
            var numbers = window.x11DesktopIds;
            if (!numbers || numbers.length === undefined)
                numbers = [window.desktop];
            var ids = [];
            for (var i = 0; i < numbers.length; i++)
                ids.push(String(numbers[i]));
            return ids;
        },
        // The script cannot name a desktop object here, so a window goes on one desktop or on all.
        setDesktops: function (window, ids) {
            if (ids.length === 0)
                window.onAllDesktops = true;
            else
                window.desktop = Number(ids[0]);
        },
        desktops: function () {
            var list = [];
            for (var number = 1; number <= workspace.desktops; number++)
                list.push({id: String(number), name: String(workspace.desktopName(number))});
            return list;
        },
        currentDesktop: function () {
            return String(workspace.currentDesktop);
        },
        showDesktop: function (id) {
            var number = Number(id);
            if (number >= 1 && number <= workspace.desktops)
                workspace.currentDesktop = number;
        },
        addDesktop: function () {
            workspace.createDesktop(workspace.desktops, "");
        },
        removeDesktop: function (id) {
            var number = Number(id);
            if (number >= 1 && number <= workspace.desktops)
                workspace.removeDesktop(number - 1);
        },
        outputs: function () {
            var list = [];
            for (var screen = 0; screen < workspace.numScreens; screen++)
                list.push({
                    id: screenId(screen),
                    manufacturer: "",
                    model: "",
                    serial: "",
                    geometry: plainRect(workspace.clientArea(KWin.ScreenArea, screen, workspace.currentDesktop)),
                    workArea: plainRect(workspace.clientArea(KWin.MaximizeArea, screen, workspace.currentDesktop)),
                    scale: 1
                });
            return list;
        },
        outputIdOf: function (window) {
            return screenId(window.screen);
        },
        // The workspace's signals after which each part of what Quillmere is told may differ.
        workspaceSignals: {
            windowAdded: ["clientAdded"],
            windowRemoved: ["clientRemoved"],
            activeWindowChanged: ["clientActivated"],
            desktopsChanged: ["currentDesktopChanged", "numberDesktopsChanged"],
            outputsChanged: ["numberScreensChanged", "screenResized", "virtualScreenGeometryChanged"],
            pointerMoved: ["cursorPosChanged"]
        },
        // A window's signals while the user moves or resizes it with the pointer.
        moveResizeSignals: {
            start: "clientStartUserMovedResized",
            step: "clientStepUserMovedResized",
            finish: "clientFinishUserMovedResized"
        }
    };
}
