// Whether the owner of Quillmere's name is Quillmere. Any program on the session bus can take the name, and
// the shell lets the extension see every window and act on it: it says Hello only to a process of the
// program Quillmere recorded in the extension's folder when it installed the extension (`ownerProgramFile`,
// the absolute path of its program), as the kernel tells that process's program (/proc/PID/exe) and the
// bus the connection's process, neither of which the connection can choose.

const ownerProgramFile = 'quillmere-program';

// Answers with null when the connection of unique name `owner` is a process of Quillmere's program, else
// with why not.
function checkQuillmere(owner, folder, answered) {
    let program;
    try {
        const [, bytes] = GLib.file_get_contents(GLib.build_filenamev([folder, ownerProgramFile]));
        program = new TextDecoder().decode(bytes).trim();
    } catch (error) {
        answered(`no program of Quillmere's is recorded in ${folder}`);
        return;
    }
    Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
        'GetConnectionUnixProcessID', new GLib.Variant('(s)', [owner]), new GLib.VariantType('(u)'),
        Gio.DBusCallFlags.NONE, -1, null, guarded((connection, result) => {
            let pid;
            try {
                [pid] = connection.call_finish(result).deepUnpack();
            } catch (error) {
                answered(`its process cannot be told: ${error.message}`);
                return;
            }
            let running;
            try {
                running = GLib.file_read_link(`/proc/${pid}/exe`);
            } catch (error) {
                answered(`the program of its process ${pid} cannot be read`);
                return;
            }
            answered(running === program ? null : `its process ${pid} runs ${running}, not ${program}`);
        }));
}
