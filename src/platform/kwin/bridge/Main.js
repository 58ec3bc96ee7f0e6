// KWin loads one file: the build joins the shared part, the adapters and this entry, which picks the
// adapter of the API this KWin offers.
guarded(function () {
    startBridge(typeof workspace.windowList === "function" ? kwin6Api() : kwin5Api());
})();
