// How the extension's timer stands once GLib removed its source without the callback having run, as GLib
// may when GJS drops a callback that comes due while it collects garbage: on GJS and GLib's own main loop.
// Usage: cat Support.js BridgeSession.js TimerTests.js | gjs -c "$(cat)"

const {GLib} = imports.gi;

// Runs the default main loop for `ms`.
function pass(ms) {
    const loop = new GLib.MainLoop(null, false);
    GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        loop.quit();
        return GLib.SOURCE_REMOVE;
    });
    loop.run();
}

function check(holds, story) {
    if (!holds) {
        print(`FAILED: ${story}`);
        imports.system.exit(1);
    }
    print(`ok: ${story}`);
}

let ran = 0;
const timer = new Timer(() => ran++);

timer.start(100);
GLib.source_remove(timer._id);
check(timer.active, 'a timer whose source went before its time is taken as still coming');
pass(1200);
check(!timer.active && ran === 0, 'well past its time, it is not active');
timer.start(10);
pass(100);
check(ran === 1 && !timer.active, 'started again, it runs');

timer.start(60000);
check(timer.active, 'a timer waiting for its time is active');
timer.stop();
check(!timer.active, 'stopped, it is not');
