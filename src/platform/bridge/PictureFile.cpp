/*
 * Takes a picture file that a bridge wrote. It checks the file's name, then opens its folder
 * without following links and checks that the folder is this user's alone. The file itself is
 * opened relative to that folder's descriptor, so swapping the path after the checks cannot
 * redirect the read. The bytes are read with ownership and size bounds, decoded as a PNG into
 * tightly packed RGBA rows, and the file is unlinked through the same folder only when decoding
 * succeeded. Every failure comes back as a sentence that names the path.
 */
#include "platform/bridge/PictureFile.h"

#include "platform/bridge/BridgeProtocol.h"
#include "platform/linux/FileFailure.h"

#include <QByteArray>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::PictureFile {

namespace {

// The largest picture's pixels as a PNG file stored without compression holds them, and room for the rest.
constexpr std::size_t largestFile =
    std::size_t{4} * bridge::largestPicture * bridge::largestPicture + std::size_t{1024} * 1024;

// O_NOFOLLOW makes opening a link fail with ELOOP, so that case gets its own words instead of the
// generic description.
std::string failure(const std::filesystem::path& file, int error) {
    if (error == ELOOP)
        return file.string() + ": a link, which is not followed";
    return fileFailure(file, error).description;
}

Result<QByteArray, std::string> readAll(int descriptor, const std::filesystem::path& file) {
    // The checks run on the open descriptor, not on the path, so they concern the very file that
    // is read.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return failure(file, errno);
    if (!S_ISREG(status.st_mode))
        return file.string() + ": not a regular file";
    if (status.st_uid != ::geteuid())
        return file.string() + ": not this user's";
    // st_size is only a first bound; the loop below also bounds the bytes actually read, in case
    // the file grows while it is being read.
    if (static_cast<std::uintmax_t>(status.st_size) > largestFile)
        return file.string() + ": larger than any picture";
    QByteArray bytes;
    char buffer[65536];
    // At most one buffer is read past largestFile: once more than largestFile bytes have been
    // appended, the loop ends and the file is refused.
    while (static_cast<std::size_t>(bytes.size()) <= largestFile) {
        const auto length = ::read(descriptor, buffer, sizeof buffer);
        // An interrupted read is retried rather than treated as a failure.
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            return failure(file, errno);
        if (length == 0)
            return bytes;
        bytes.append(buffer, static_cast<qsizetype>(length));
    }
    return file.string() + ": larger than any picture";
}

// The picture of a PNG file's bytes.
Result<Image, std::string> decoded(const QByteArray& bytes, const std::filesystem::path& file) {
    QImage read;
    if (!read.loadFromData(bytes, "PNG"))
        return file.string() + ": not a PNG picture";
    // Converting to RGBA8888 gives 4 bytes per pixel whatever the PNG held. Rows are copied one by
    // one so the result does not depend on QImage's line stride; a 3×2 picture, for example, gives
    // 12-byte rows and 24 bytes in all.
    const QImage straight = read.convertToFormat(QImage::Format_RGBA8888);
    Image image{straight.width(), straight.height(), {}};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(row), straight.constScanLine(row),
                    rowBytes);
    return image;
}

// The folder, open, when it is a folder of this user's alone and not a link; -1, with why not.
int openFolder(const std::filesystem::path& folder, std::string& why) {
    // ENOTDIR is worded as either a link or a non-folder, since with O_NOFOLLOW and O_DIRECTORY
    // this open refuses both.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        why = errno == ENOTDIR ? folder.string() + ": a link or not a folder" : failure(folder, errno);
        return -1;
    }
    struct stat status {};
    // The mask 0077 covers the group and other permission bits: a mode of 0750 is refused, 0700
    // passes.
    if (::fstat(descriptor, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 0077) != 0) {
        ::close(descriptor);
        why = folder.string() + ": not a folder of this user's alone";
        return -1;
    }
    return descriptor;
}

} // namespace

Result<Image, std::string> take(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The path must be absolute so that its parent is a definite folder; a bare "picture-1.png" is
    // refused.
    if (!file.is_absolute() || !name.starts_with("picture-") || !name.ends_with(".png"))
        return file.string() + ": not the absolute path of a picture of the bridge's";
    std::string why;
    const int folder = openFolder(file.parent_path(), why);
    if (folder < 0)
        return why;
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int descriptor = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(folder);
        return failure(file, error);
    }
    const auto bytes = readAll(descriptor, file);
    ::close(descriptor);
    // A read failure passes its message through unchanged; decoding runs only on bytes that were
    // read in full.
    auto picture = bytes ? decoded(bytes.value(), file) : Result<Image, std::string>(bytes.error());
    // A file that failed to decode is left in place; removal goes by name within the folder
    // descriptor that was checked.
    if (picture)
        ::unlinkat(folder, name.c_str(), 0);
    ::close(folder);
    return picture;
}

} // namespace quillmere::PictureFile
