// Loaded into KWin by wayland-settle: tells it when a window titled Tiled changes its frame, by KWin's clock,
// and first makes the one at the top left active, so that a command aimed east has a neighbour to act on.
var service = "com.brenvald.QuillmereBench";
function tell(member, value) {
    callDBus(service, "/Watch", service, member, String(value));
}
function tiled(window) {
    return window.normalWindow && String(window.caption).indexOf("Tiled") === 0;
}
var windows = workspace.clientList().filter(tiled), topLeft = null;
windows.forEach(function (window) {
    window.frameGeometryChanged.connect(function () {
        tell("Moved", Date.now());
    });
    var at = window.frameGeometry;
    if (!topLeft || at.x + at.y < topLeft.frameGeometry.x + topLeft.frameGeometry.y)
        topLeft = window;
});
if (topLeft)
    workspace.activeClient = topLeft;
tell("Ready", windows.length);
