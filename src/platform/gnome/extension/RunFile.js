// Where Quillmere tells the extension whom to call: the unique name of its connection and the token of its
// run, in a file of this user's alone under the runtime folder (src/platform/bridge/BridgeProtocol.h). Any
// program may take Quillmere's name on the bus, and programs' files change with every upgrade; neither
// tells Quillmere from another. The file does: only a program with this user's files can write it, and the
// token it holds is new at each start of Quillmere, which hears a Hello only with it.

const runFolderName = 'quillmere';
const runFileName = 'bridge.json';

function runFolderPath() {
    return GLib.build_filenamev([GLib.get_user_runtime_dir(), runFolderName]);
}

function runFilePath() {
    return GLib.build_filenamev([runFolderPath(), runFileName]);
}

// Made here when missing, so that the file can be watched before Quillmere first runs.
function makeRunFolder() {
    GLib.mkdir_with_parents(runFolderPath(), 0o700);
}

// Why a file or folder is not this user's alone, as it stands (never through a link); null when it is.
function notOwnAlone(path, type) {
    let info;
    try {
        info = Gio.File.new_for_path(path).query_info('standard::type,unix::uid,unix::mode',
            Gio.FileQueryInfoFlags.NOFOLLOW_SYMLINKS, null);
    } catch (error) {
        return `${path} cannot be read: ${error.message}`;
    }
    if (info.get_file_type() !== type)
        return `${path} is not a ${type === Gio.FileType.DIRECTORY ? 'folder' : 'plain file'}`;
    if (info.get_attribute_uint32('unix::uid') !== new Gio.Credentials().get_unix_user())
        return `${path} belongs to another user`;
    if ((info.get_attribute_uint32('unix::mode') & 0o077) !== 0)
        return `${path} is open to other users`;
    return null;
}

// {connection, token} as the file tells them, or {refusal} with why it tells nothing to trust, or {missing}
// when no Quillmere runs.
function readRunFile() {
    const path = runFilePath();
    if (!GLib.file_test(path, GLib.FileTest.EXISTS | GLib.FileTest.IS_SYMLINK))
        return {missing: true};
    const refusal = notOwnAlone(runFolderPath(), Gio.FileType.DIRECTORY) ||
        notOwnAlone(path, Gio.FileType.REGULAR);
    if (refusal)
        return {refusal};
    let run;
    try {
        const [, bytes] = Gio.File.new_for_path(path).load_contents(null);
        run = JSON.parse(new TextDecoder().decode(bytes));
    } catch (error) {
        return {refusal: `${path} cannot be read: ${error.message}`};
    }
    if (!run || typeof run.connection !== 'string' || !/^:[0-9]+\.[0-9]+$/.test(run.connection) ||
        typeof run.token !== 'string' || !/^[0-9a-f]{64}$/.test(run.token))
        return {refusal: `${path} names no connection and token`};
    return {connection: run.connection, token: run.token};
}
