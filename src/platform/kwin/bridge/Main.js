// KWin loads one file: the build joins the shared part, the adapters and this entry, which picks the
// adapter of the API this KWin offers.
guarded(function () {
    if (typeof quillmereConnection !== "string" || typeof quillmereToken !== "string") {
        bridgeLog("not started: this copy of the script names no Quillmere to call; Quillmere loads its own");
        return;
    }
    startBridge(typeof workspace.windowList === "function" ? kwin6Api() : kwin5Api());
})();
