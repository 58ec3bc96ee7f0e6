// Window pictures for Quillmere's previews (captureWindow): the window's actor painted to an image, cut to
// the window's frame so that the shadows a client draws around it stay out, drawn at the size Quillmere
// asks for and written as a PNG file where it says. Drawn small first, the file the shell encodes on its
// main loop stays small too.

// As the protocol's largestPicture.
const largestPicture = 4096;

// Writes the picture; an error text when there is none to write or it could not be written.
function writeWindowPicture(window, size, path) {
    const width = Math.round(Number(size && size.width));
    const height = Math.round(Number(size && size.height));
    if (!(width > 0 && height > 0 && width <= largestPicture && height <= largestPicture))
        return `no picture is drawn at ${width}×${height} pixels`;
    if (typeof path !== 'string' || !GLib.path_is_absolute(path))
        return `not an absolute path: ${path}`;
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
    return null;
}
