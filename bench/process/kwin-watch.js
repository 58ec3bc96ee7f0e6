// Loaded into KWin by wayland-settle: tells it when a window titled Tiled changes its frame, by KWin's clock,
// and first makes the one at the top left active, so that a command aimed east has a neighbour to act on.
// KWin 6 renamed the workspace's windows and its active one; the rest reads the same on 5 and 6.
var service = "com.brenvald.QuillmereBench";
var kwin6 = typeof workspace.windowList === "function";
function tell(member, value) {
    callDBus(service, "/Watch", service, member, String(value));
}
function tiled(window) {
    return window.normalWindow && String(window.caption).indexOf("Tiled") === 0;
}
var windows = (kwin6 ? workspace.windowList() : workspace.clientList()).filter(tiled), topLeft = null;
windows.forEach(function (window) {
    window.frameGeometryChanged.connect(function () {
        tell("Moved", Date.now());
    });
    var at = window.frameGeometry;
    if (!topLeft || at.x + at.y < topLeft.frameGeometry.x + topLeft.frameGeometry.y)
        topLeft = window;
});
if (topLeft) {
    if (kwin6)
        workspace.activeWindow = topLeft;
    else
        workspace.activeClient = topLeft;
}
tell("Ready", windows.length);
