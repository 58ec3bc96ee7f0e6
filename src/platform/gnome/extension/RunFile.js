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

// Far more than the file Quillmere writes; a larger one is not read.
const largestRunFile = 4096;

const ownAloneAttributes = 'standard::type,standard::size,unix::uid,unix::mode,unix::device,unix::inode';

// A file or folder as it stands, never through a link.
function standing(path) {
    return Gio.File.new_for_path(path).query_info(ownAloneAttributes, Gio.FileQueryInfoFlags.NOFOLLOW_SYMLINKS,
        null);
}

// Why the file or folder `info` tells of is not this user's alone, or too large to be a run file; null when
// it is.
function notOwnAlone(path, info, type) {
    if (info.get_file_type() !== type)
        return `${path} is not a ${type === Gio.FileType.DIRECTORY ? 'folder' : 'plain file'}`;
    if (info.get_attribute_uint32('unix::uid') !== new Gio.Credentials().get_unix_user())
        return `${path} belongs to another user`;
    if ((info.get_attribute_uint32('unix::mode') & 0o077) !== 0)
        return `${path} is open to other users`;
    if (type === Gio.FileType.REGULAR && info.get_size() > largestRunFile)
        return `${path} is larger than a run file`;
    return null;
}

function sameFile(one, other) {
    return one.get_attribute_uint32('unix::device') === other.get_attribute_uint32('unix::device') &&
        one.get_attribute_uint64('unix::inode') === other.get_attribute_uint64('unix::inode');
}

// The text of the file at `path`, read only from the very file that stood there, this user's alone: {text}
// or {refusal}. GJS opens no file without following a link or, for a FIFO, without waiting for a writer,
// which would hold up the shell. So the file is checked as it stands, and opened for reading and writing
// (never written), which opens a FIFO put in its place since at once; what was opened is checked again, and
// must be the file checked, so that a link put there in between is found out too.
function readOwnFile(path) {
    const stood = standing(path);
    const refusal = notOwnAlone(path, stood, Gio.FileType.REGULAR);
    if (refusal)
        return {refusal};
    const stream = Gio.File.new_for_path(path).open_readwrite(null);
    try {
        const opened = stream.query_info(ownAloneAttributes, null);
        if (!sameFile(stood, opened))
            return {refusal: `${path} was replaced while it was opened`};
        const openedRefusal = notOwnAlone(path, opened, Gio.FileType.REGULAR);
        if (openedRefusal)
            return {refusal: openedRefusal};
        const input = stream.get_input_stream();
        const parts = [];
        let size = 0;
        for (;;) {
            const part = input.read_bytes(largestRunFile + 1 - size, null).toArray();
            if (part.length === 0)
                break;
            parts.push(part);
            size += part.length;
            if (size > largestRunFile)
                return {refusal: `${path} is larger than a run file`};
        }
        const bytes = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
            bytes.set(part, at);
            at += part.length;
        }
        return {text: new TextDecoder().decode(bytes)};
    } finally {
        stream.close(null);
    }
}

// {connection, token} as the file tells them, or {refusal} with why it tells nothing to trust, or {missing}
// when no Quillmere runs.
function readRunFile() {
    const path = runFilePath();
    if (!GLib.file_test(path, GLib.FileTest.EXISTS | GLib.FileTest.IS_SYMLINK))
        return {missing: true};
    let run;
    try {
        const refusal = notOwnAlone(runFolderPath(), standing(runFolderPath()), Gio.FileType.DIRECTORY);
        if (refusal)
            return {refusal};
        const read = readOwnFile(path);
        if (read.refusal)
            return read;
        run = JSON.parse(read.text);
    } catch (error) {
        return {refusal: `${path} cannot be read: ${error.message}`};
    }
    if (!run || typeof run.connection !== 'string' || !/^:[0-9]+\.[0-9]+$/.test(run.connection) ||
        typeof run.token !== 'string' || !/^[0-9a-f]{64}$/.test(run.token))
        return {refusal: `${path} names no connection and token`};
    return {connection: run.connection, token: run.token};
}
