// Window pictures for Quillmere's previews (captureWindow): the window's actor painted to an image, cut to
// the window's frame so that the shadows a client draws around it stay out, drawn at the size Quillmere
// asks for and written as a PNG file into a folder the extension made for itself, which the result names.
// The shell writes nowhere a message names: the folder is made new (mkdtemp: mode 0700, a name no one held)
// and used only while it is still a folder of this user's alone and not a link. Quillmere takes each file
// out; what is left goes with the folder when the session ends. Drawn small first, the file the shell
// encodes on its main loop stays small too.

// As the protocol's largestPicture.
const largestPicture = 4096;

// The folder of one session's pictures, made at its first picture.
class PictureFolder {
    constructor() {
        this._path = null;
    }

    // The folder; null when it cannot be made or is no longer the one made.
    path() {
        if (this._path === null)
            this._path = GLib.dir_make_tmp('quillmere-pictures-XXXXXX');
        const info = Gio.File.new_for_path(this._path).query_info('standard::type,unix::uid,unix::mode',
            Gio.FileQueryInfoFlags.NOFOLLOW_SYMLINKS, null);
        const alone = info.get_file_type() === Gio.FileType.DIRECTORY &&
            info.get_attribute_uint32('unix::uid') === new Gio.Credentials().get_unix_user() &&
            (info.get_attribute_uint32('unix::mode') & 0o077) === 0;
        return alone ? this._path : null;
    }

    // Removes the folder with the pictures left in it, if it is still the one made.
    remove() {
        if (this._path === null || this.path() === null)
            return;
        const folder = Gio.File.new_for_path(this._path);
        const children = folder.enumerate_children('standard::name', Gio.FileQueryInfoFlags.NOFOLLOW_SYMLINKS,
            null);
        for (let info = children.next_file(null); info; info = children.next_file(null))
            folder.get_child(info.get_name()).delete(null);
        folder.delete(null);
        this._path = null;
    }
}

// Writes the picture into the folder; {file} with its path, or an error text when there is none to write
// or it could not be written.
function writeWindowPicture(window, size, folder) {
    const width = Math.round(Number(size && size.width));
    const height = Math.round(Number(size && size.height));
    if (!(width > 0 && height > 0 && width <= largestPicture && height <= largestPicture))
        return `no picture is drawn at ${width}×${height} pixels`;
    const where = folder.path();
    if (where === null)
        return 'the folder of pictures is not the one the extension made';
    const path = GLib.build_filenamev([where, `picture-${GLib.uuid_string_random()}.png`]);
    const actor = window.get_compositor_private();
    const image = actor ? actor.get_image(null) : null;
    const frame = window.get_frame_rect();
    const buffer = window.get_buffer_rect();
    if (!image || frame.width <= 0 || frame.height <= 0 || buffer.width <= 0)
        return 'the window has no picture';
    // The image has the buffer's pixels, more than its logical size on a scaled monitor.
    const pixels = image.getWidth() / buffer.width;
    const picture = new Cairo.ImageSurface(Cairo.Format.ARGB32, width, height);
    const context = new Cairo.Context(picture);
    context.scale(width / (frame.width * pixels), height / (frame.height * pixels));
    context.translate((buffer.x - frame.x) * pixels, (buffer.y - frame.y) * pixels);
    const source = new Cairo.SurfacePattern(image);
    source.setFilter(Cairo.Filter.GOOD);
    context.setSource(source);
    context.paint();
    context.$dispose();
    // Cairo says nothing when it cannot write the file.
    picture.writeToPNG(path);
    if (!GLib.file_test(path, GLib.FileTest.IS_REGULAR))
        return `the picture could not be written to ${path}`;
    return {file: path};
}
