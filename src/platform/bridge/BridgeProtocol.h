#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

// The protocol between Quillmere and its bridge, the KWin script that runs inside the compositor.
//
// A KWin script cannot export a D-Bus object, but it can call one (`callDBus`). So Quillmere owns a service
// on the session bus and the bridge calls it: it pushes what happens in KWin as events, and fetches what
// Quillmere asks of KWin as requests with a call whose answer Quillmere holds until there are some (a long
// poll). Quillmere answers the platform interfaces from a mirror of KWin's state that the events keep
// current; writes are one-way requests that also set the mirror to what they expect, until the events say
// what KWin made of them.
//
// The script is src/platform/kwin/bridge/quillmere-bridge.js, one file for KWin 5.27 and 6 that picks the
// script API it finds; it lies at share/quillmere/kwin/quillmere-bridge.js beside the programs' bin folder,
// in the build folder as installed.
//
// Who calls whom: each start of Quillmere makes a token, `tokenBytes` random bytes as lower-case hex, that
// only it and its bridge know, and tells the bridge that token and Quillmere's own connection, its unique
// name on the bus, which the bus never gives another connection:
// - KWin loads a copy of the script under `pluginName`, written into a folder of Quillmere's own (mode 0700,
//   under XDG_RUNTIME_DIR) with two lines before it: `const quillmereConnection = ':1.42';` and
//   `const quillmereToken = '…';`. The bridge does not start without them.
// - The GNOME Shell extension reads them from `runFileName` in `runFolderName` under XDG_RUNTIME_DIR (a
//   folder of this user's alone, mode 0700, the file 0600 and no link): {"connection": s, "token": s}. It
//   watches that file, and each time it names another connection or token, ends its session and begins one
//   with the connection the file names.
// The bridge calls that connection alone, never the owner of `serviceName`, which any program may hold, and
// proves that it holds the token without showing it: any program the bus lets monitor it (BecomeMonitor, or
// eavesdropping on an older bus) reads every message, and every script runs inside KWin's process. Each
// proof is an HMAC-SHA256, keyed with the token's text and written as lower-case hex, of a text that is never
// proved twice: a Hello's of a nonce Quillmere has not heard in this run, a call's of its number in its
// session, which only grows. A bus delivers the messages of one connection in order, so a proof another
// program reads on the bus was spent before any call of its own could carry it. Neither the file nor the
// token names a program: an upgrade that replaces Quillmere's or the compositor's files changes nothing.
//
// Wire rules
// - Every argument and every answer is one D-Bus string (signature "s"): `callDBus` turns JavaScript
//   numbers into doubles, so numbers travel inside JSON texts only. Every JSON text is UTF-8.
// - Quillmere answers only the compositor: a call from a connection of another process than the compositor
//   is refused with the D-Bus error org.freedesktop.DBus.Error.AccessDenied, whatever it carries and
//   whatever names the connection owns ("org.kde.KWin", "org.gnome.Shell" included). The compositor is the
//   process that listens on the Wayland display's socket, as its peer credentials tell, or on KDE Plasma,
//   where that is KWin's wrapper, which keeps the socket across KWin's restarts, a direct child of it of the
//   same user; the bus tells the caller's process (GetConnectionUnixProcessID). Every script and extension
//   runs inside that process: the token (Hello, below) is what tells Quillmere's bridge from another's.
// - A call whose texts carry more than `largestMessage` characters together is refused unread with
//   org.freedesktop.DBus.Error.LimitsExceeded; for the bridge that is a failed call (watchdog, below).
// - The script learns the answer through the callback of `callDBus`, which KWin calls on success only: a
//   failed call is never told. The bridge therefore keeps a watchdog of its own on every call (below).
// - Coordinates are KWin's: logical pixels, one global space for all outputs, origin at the top left of
//   that space, y downward. They may be fractional (KWin 6 uses QRectF); Quillmere rounds halves away
//   from zero.
// - A rectangle is {"x": number, "y": number, "width": number, "height": number}; a size is
//   {"width": number, "height": number}; a point is {"x": number, "y": number}.
// - A window id is KWin's `internalId` as text, exactly as `String(window.internalId)` gives it (a UUID in
//   braces, "{0e6c…}"). Ids are compared as opaque texts.
// - A desktop id is text: on KWin 6 the desktop object's `id`; on KWin 5.27 the desktop's number (from 1)
//   as decimal text ("1", "2"…), which is what `window.desktop` and `workspace.currentDesktop` give there.
// - An output id is the output's `name` ("Virtual-1", "DP-2"…); on KWin 5.27, where the script sees
//   screens as numbers only, "screen-N" with N from 0.
// - Unknown fields are ignored by both sides, so that either may add one within a version; a change to
//   the meaning of a field or a method is a new protocol version, which Hello refuses plainly.
//
// Methods of the interface, called by the bridge, in the order of a session
// - Hello(protocolVersion: s, kwinApi: s, snapshot: s, nonce: s, proof: s) -> s
//     Called when the script starts, and again whenever it has lost Quillmere (watchdog below).
//     protocolVersion: "3" (a bridge of protocol 2 says Hello with four texts, the token in the clear, and
//     one of protocol 1 with three; either is refused with a reason that names both versions). kwinApi: the
//     script API the bridge found and uses, "5" (KWin 5.27: clientList, clientAdded, activeClient, desktops
//     as numbers) or "6" (windowList, windowAdded, activeWindow, desktops as objects); a fuller version after
//     a space where the script can tell it ("6 6.0.5"). snapshot: a Snapshot (below) of everything the bridge
//     reports. nonce: `nonceBytes` bytes as lower-case hex that the bridge has not used before (random).
//     proof: the HMAC of "Hello " and the nonce ("Hello 0f3a…"). A Hello whose proof is wrong, or whose nonce
//     Quillmere heard before in this run, is answered with AccessDenied and changes nothing: the session
//     under way goes on. Answer: a HelloAnswer: {"accepted": true, "session": s, "shortcuts": [Shortcut…]} or
//     {"accepted": false, "reason": s}. A refused bridge stops: it connects nothing and calls nothing more.
//     An accepted Hello begins a new session: Quillmere drops its whole mirror and reads the snapshot anew
//     (KWin restarted, or the script was loaded again), and every call of an older session is answered
//     with stop (below). `shortcuts` are the hot keys Quillmere holds, which the bridge registers at once,
//     as it does with a registerShortcut request. `session` is `sessionIdBytes` random bytes as lower-case
//     hex, which the calls of the session carry; a session is told by the whole text.
// Every later call carries, last, its seal: "N HMAC", N the call's number in the session in decimal (1 for
// its first call, one more for each call after, whatever the method), and HMAC that of the method's name,
// the session and N, a space between each ("Events 9c1e… 7"). Quillmere hears a call of the session only
// with a seal of a number larger than any it heard in the session; one without is answered with
// AccessDenied and changes nothing. The seal does not cover the call's other texts.
// - Events(session: s, events: s, seal: s) -> s
//     events: a JSON array of Event objects (below), oldest first. The bridge batches what happens within
//     one turn of its event loop, and sends the next batch only after the previous one was answered, so
//     that they arrive in order. Answer: a CallAnswer.
// - NextRequests(session: s, seal: s) -> s
//     The long poll. Answer: a JSON array of Request objects (below), oldest first, as soon as there is at
//     least one; an empty array once `requestHold` has passed without any; or a CallAnswer with stop. The
//     bridge calls it again as soon as it has its answer, and carries the requests out in order.
// - Results(session: s, results: s, seal: s) -> s
//     results: a JSON array of Result objects, for the requests that carry a "request" number. Answer: a
//     CallAnswer. The bridge calls it only once the events of everything it saw before then, what the
//     requests did among them where the compositor tells that at once, were sent and answered: a result
//     comes after the events that led up to it.
//
// CallAnswer: {"stop": false} or {"stop": true}. Stop means the session is not (or no longer) Quillmere's
// current one: the bridge disconnects from KWin's signals and calls nothing more. Quillmere unloads the
// script as well where it can (`unloadScript`), but a bridge of an older session must never fight a newer
// one.
// {"stop": true, "helloAgain": true} answers a call of the session Quillmere gave up because its bridge fell
// silent (below), while no other session has begun since: the compositor was stopped or hung, not replaced.
// The bridge ends that session and sends Hello again at once with a fresh snapshot. A bridge that does not
// know the field stops, as it would have.
//
// Silence: Quillmere gives a session up when its bridge has not called for `bridgeGivesUpAfter`, counted
// from the bridge's latest call or from the answer to its latest poll, whichever came last.
//
// Watchdog: an answer that has not come `bridgeGivesUpAfter` after a call means Quillmere is gone or stuck
// (a failed call looks just the same to the script). The bridge then waits `bridgeRetryAfter` and sends
// Hello again with a fresh snapshot; it keeps doing so until Quillmere accepts, refuses or stops it. Calls
// made since are watched each from when it was made. A bridge may also say Hello again once it has heard
// nothing at all from Quillmere for several times `requestHold`, which a held poll never takes, as the GNOME
// extension does where its shell may drop the callback of an answer.
//
// Snapshot
//   {"windows": [Window…],        every window KWin manages, special ones included, bottom to top
//    "activeWindow": s | null,     the id of the active window
//    "desktops": [Desktop…],       in KWin's order
//    "currentDesktop": s,          a desktop id
//    "outputs": [Output…],         in KWin's order
//    "pointer": point}             the cursor position (workspace.cursorPos)
//
// Window
//   {"id": s,
//    "pid": number,                the client's process; 0 when KWin does not know it
//    "resourceClass": s, "resourceName": s,
//    "desktopFile": s,             desktopFileName, without ".desktop"; "" when none
//    "caption": s,
//    "frame": rectangle,           frameGeometry
//    "minSize": size,              the smallest frame the client accepts ({0, 0} when it says nothing)
//    "minSizeLearned": bool,       minSize is what the bridge learned of the client, not what it declared;
//                                  false when absent, as always on KWin
//    "normal": bool,               normalWindow
//    "dialog": bool,
//    "transient": bool,
//    "special": bool,              specialWindow (desktop, dock, panel, notification, on-screen display)
//    "minimized": bool, "fullScreen": bool, "keepAbove": bool,
//    "closeable": bool, "moveable": bool, "resizeable": bool,
//    "desktops": [s…],             its desktops' ids; empty when it is on all desktops
//    "output": s}                  the id of the output it is on
//
// Desktop
//   {"id": s, "name": s}
//
// Output
//   {"id": s,                      as above
//    "manufacturer": s, "model": s, "serial": s,     "" where KWin does not give them (always on 5.27)
//    "geometry": rectangle,        the output's whole area
//    "workArea": rectangle,        clientArea(MaximizeArea, output, current desktop): without panels
//    "scale": number,              device pixels per logical pixel; 1 where KWin does not say
//    "desktops": s}                the desktops it shows: "shared", all of them, switching with the other
//                                  outputs (also when absent, as always on KWin); "own", all of them, which
//                                  no other output shows; "none", its windows being on all desktops and
//                                  shown whichever is current
//
// Event (script -> Quillmere), by "type"
//   {"type": "windowAdded", "window": Window}
//   {"type": "windowChanged", "window": Window}     the window's whole state again, after any change of a
//                                                   field of Window (frame moves included)
//   {"type": "windowRemoved", "id": s}
//   {"type": "stacking", "order": [s…]}             the ids bottom to top, after the order changed
//   {"type": "activeWindow", "id": s | null}
//   {"type": "desktops", "desktops": [Desktop…], "currentDesktop": s, "idle": number}
//                                                   after a desktop was added, removed, renamed or switched
//                                                   to; outputs follow when their work areas changed. idle:
//                                                   how long the user had given the compositor no input
//                                                   (keys, buttons, pointer), in milliseconds, as the event
//                                                   was made; left out where the compositor does not tell
//                                                   it (KWin, whose script API tells no input: Quillmere
//                                                   hears the presses of KWin's global shortcuts on the bus
//                                                   instead, globalShortcutPressed of
//                                                   org.kde.kglobalaccel.Component)
//   {"type": "outputs", "outputs": [Output…]}       after outputs or work areas changed
//   {"type": "pointer", "position": point}          the cursor moved; sent when KWin says so, at most
//                                                   `pointerEventsPerSecond` times a second
//   {"type": "moveResize", "id": s, "phase": "start" | "step" | "finish", "frame": rectangle,
//    "pointer": point}                              the user moves or resizes the window with the
//                                                   pointer; its button counts as held from start to finish
//   {"type": "shortcut", "name": s}                 a shortcut the bridge registered was pressed
//
// Request (Quillmere -> script), by "type". Only those with a "request" number are answered, by a Result
// with that number; the others are one-way. A request about a window or desktop that no longer exists is
// skipped without a word, its removal being already on its way as an event; one that is answered fails.
//   {"type": "setFrame", "window": s, "frame": rectangle}     frameGeometry = frame; leaves full screen and
//                                                             maximized first
//   {"type": "forgetMinSize", "window": s}                    forgets what the bridge learned of the window's
//                                                             smallest size, so that the answer to the next
//                                                             setFrame teaches anew; the window's minSize is
//                                                             then what its client declares. Sent only for
//                                                             a window the bridge told minSizeLearned, whose
//                                                             minSize Quillmere's reads take for forgotten at
//                                                             once
//   {"type": "activate", "window": s}                         workspace.activeWindow (activeClient on 5.27)
//                                                             = window, which also raises it: KWin gives a
//                                                             script no focus without raising
//   {"type": "bringForward", "window": s}                     the same: raises the window and gives it the
//                                                             focus, for Quillmere's own windows, which the
//                                                             compositor may not let it raise itself
//   {"type": "raiseUnderFocused", "window": s}                raises the window, then the focused window
//                                                             above it, and leaves the focus where it is:
//                                                             for a panel that lies under the focused window.
//                                                             KWin 5.27 gives a script no raise without the
//                                                             focus: there it is activate, the focus handed
//                                                             back at once (below)
//   {"type": "setMinimized", "window": s, "minimized": bool}
//   {"type": "setFullScreen", "window": s, "fullScreen": bool}
//   {"type": "close", "window": s}                            closeWindow(): the client may ask the user
//   {"type": "setKeepAbove", "window": s, "keepAbove": bool}  for Quillmere's own panels, and its guide until
//                                                             the user has answered it
//   {"type": "setDesktops", "window": s, "desktops": [s…]}    empty: on all desktops
//   {"type": "setOutput", "window": s, "output": s}           onto that output; sent only to a bridge that
//                                                             told an output with desktops "none", for a
//                                                             window going onto one
//   {"type": "showDesktop", "desktop": s}                     the current desktop
//   {"type": "addDesktop"}                                    one more desktop, at the end
//   {"type": "removeDesktop", "desktop": s}
//   {"type": "movePointer", "position": point}                the cursor there; only to GNOME Shell's
//                                                             extension (a KWin script has no way to move it)
//   {"type": "registerShortcut", "request": number, "shortcut": Shortcut}
//   {"type": "ping", "request": number}                       does nothing: its result says that Quillmere
//                                                             has heard everything the compositor did
//                                                             before the bridge read the ping
//   {"type": "captureWindow", "request": number, "window": s, "size": size}
//                                                             the window's picture: its frame, without
//                                                             shadows, drawn at size in pixels (at most
//                                                             `largestPicture` a side) and written as PNG
//                                                             into a folder the bridge made for itself
//                                                             (mode 0700, not a link); ok once the file is
//                                                             written, its result's file naming it. Quillmere
//                                                             reads it there and removes it. KWin's bridge
//                                                             does not know it (no such request)
//
// Shortcut
//   {"name": s,                    the name it is registered and reported under ("quillmere-Meta+Alt+Left")
//    "title": s,                   what System Settings › Shortcuts shows
//    "keys": s,                    a Qt key sequence in portable text ("Ctrl+Alt+Meta+Left"): for KWin the key
//                                  with Shift applied through the keyboard layout in use, as KWin looks a
//                                  press up ("Meta+@" for Shift+Super+2 on a US keyboard), for GNOME Shell
//                                  the chord's own keys ("Shift+Meta+2")
//    "keyCode": number}            with the chord's own keys, the X key code of the key at the chord's place on
//                                  a US keyboard (47 for ";"), which GNOME Shell grabs with the modifiers of
//                                  `keys` whatever the keyboard layout, and KWin does not use. An extension
//                                  given none grabs the key `keys` names, through the layout
//   KWin keeps no way for a script to unregister a shortcut: Quillmere ignores presses of one it no longer
//   holds, and a name always stands for the same keys.
//
// Result
//   {"request": number, "ok": bool, "error": s, "file": s}
//                                                   error only when not ok, in the bridge's own words; file
//                                                   only for a captureWindow that is ok: the absolute path
//                                                   of the picture

// GNOME Shell speaks the same protocol through its extension, src/platform/gnome/extension/ (uuid
// "quillmere-bridge@brenvald.com"), with these differences:
// - The extension lives as long as the shell: it watches the run file (above) and says Hello, with
//   the token's proof, to each new connection the file names, and calls that connection alone from then on; a
//   file that is not this user's alone is not read, and the shell's log says why. A new owner of
//   `serviceName` only makes it read the file at once. A session Quillmere stopped or refused stays quiet
//   until the file names another run, unless the stop asked for a Hello again. A failed call is told to the
//   extension, which then says Hello again after `bridgeRetryAfter`, as after the watchdog.
// - kwinApi in Hello is "gnome-shell " and the shell's version ("gnome-shell 43.9").
// - A window id is Mutter's window id (`get_id()`) as decimal text. A window is on one workspace or on all:
//   setDesktops takes the first id given. minSize is what the client declared where the shell tells it
//   (GNOME 50); before, the frame the client kept when a setFrame asked for a smaller one, {0, 0} until it
//   refused one, so that Quillmere fits the window to it in the layout that follows; that one is told with
//   minSizeLearned, and forgetMinSize forgets it. An extension of an older Quillmere tells no minSizeLearned,
//   and so is never asked to forget.
// - A desktop id is a number from 1 as text that stays with its workspace for the shell's life and is never
//   given again: the workspaces first seen are numbered in order, later ones take the next number, and
//   one keeps its number when GNOME removes an empty workspace before it. An output id is the monitor's
//   connector ("DP-1", "Meta-0" on a virtual monitor), "monitor-N" by the shell's index where it cannot
//   be told, with manufacturer, model and serial from Mutter's display configuration.
// - With workspaces only on the primary monitor (`workspaces-only-on-primary` of org.gnome.mutter, true in a
//   GNOME session) the primary monitor's desktops are "own" and the other monitors' "none": the windows on
//   those are on all workspaces. setDesktops puts a window there onto the primary monitor first; setOutput
//   moves a window to the monitor, where the shell's own rules put it on all workspaces. An extension of an
//   older Quillmere, which runs until the user logs in again, leaves "desktops" out.
// - With dynamic workspaces (GNOME's default) GNOME alone adds and removes workspaces: addDesktop does
//   nothing, the empty workspace GNOME keeps at the end standing for the one asked for, and removeDesktop
//   fails.
// - activate focuses the window without raising it (and unminimizes it), which GNOME allows;
//   bringForward raises it too, and switches to its workspace.
// - registerShortcut fails for keys the shell holds itself (Super+Alt+Left switches workspaces there) or
//   cannot grab;
//   hot keys are released when the session stops.
// - captureWindow paints the window's actor (Meta.WindowActor's image, cut to the frame rectangle): it fails
//   for a window that has no picture yet and for a file that cannot be written. The shell keeps the
//   contents of a minimized window or one on another workspace, so those have pictures too. Its folder is
//   made in the shell's folder of temporary files for each session, and removed with what is left in it
//   when the session ends.
// - movePointer warps the pointer, as the user's own move would put it there: a pointer event follows.

namespace quillmere::bridge {

inline constexpr std::string_view serviceName = "com.brenvald.Quillmere";
inline constexpr std::string_view objectPath = "/com/brenvald/Quillmere/Bridge";
inline constexpr std::string_view interfaceName = "com.brenvald.Quillmere.Bridge1";
inline constexpr std::string_view protocolVersion = "3";

// The name the script is loaded under through KWin's /Scripting interface, so that a copy left behind by
// a Quillmere that did not end cleanly can be found and unloaded before a new one is loaded.
inline constexpr std::string_view pluginName = "quillmere-bridge";

// Short, so that a bridge hears from Quillmere every few seconds however quiet the desktop is: the GNOME
// extension takes a much longer silence for an answer its shell dropped, and says Hello again. Far shorter
// than D-Bus's default call timeout (25 s), which a held poll must never meet.
inline constexpr std::chrono::seconds requestHold{3};
// Longer than requestHold, so that only a lost answer trips it.
inline constexpr std::chrono::seconds bridgeGivesUpAfter{30};
inline constexpr std::chrono::seconds bridgeRetryAfter{1};
inline constexpr int pointerEventsPerSecond = 30;
// Random bytes of a session id, so that no other program on the bus can guess one.
inline constexpr std::size_t sessionIdBytes = 16;
// Random bytes of a run's token, which a bridge inside the compositor proves it holds.
inline constexpr std::size_t tokenBytes = 32;
// Bytes of the nonce of a Hello.
inline constexpr std::size_t nonceBytes = 16;
// Where the GNOME Shell extension finds the connection and token of the Quillmere that runs: this file in
// this folder under XDG_RUNTIME_DIR.
inline constexpr std::string_view runFolderName = "quillmere";
inline constexpr std::string_view runFileName = "bridge.json";
// The most characters (UTF-16 code units, as Qt counts them) the texts of one call carry together. The
// largest real ones are Hello's snapshot and a batch of events about every window: on KWin 5.27 with 200
// windows of 170-character titles the Hello was 118 kB, about 630 bytes a window, and a batch of every
// window's change would be as large. This is some 35 times that: room for thousands of windows, or very long
// titles, while a message no desktop sends is never parsed on Quillmere's main thread.
inline constexpr std::size_t largestMessage = 4 * 1024 * 1024;
// Pixels a side of a picture the bridge draws, so that a bad size cannot make the compositor take all the
// memory there is.
inline constexpr int largestPicture = 4096;

// Quillmere's panels (the focus border, the shade) are windows of its own whose titles begin so. They never
// take the focus, which no Wayland protocol lets a window decline: where the compositor gives it to one, as
// to any new window, or as it activates one that it cannot raise otherwise, the bridge hands it back at once,
// raising it, to the window that had it while the desktop shown holds that window, else to the topmost
// window there, before Quillmere is told of either change.
inline constexpr std::string_view panelTitlePrefix = "Quillmere panel ";

} // namespace quillmere::bridge
