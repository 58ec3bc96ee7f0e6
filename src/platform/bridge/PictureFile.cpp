#include "platform/bridge/PictureFile.h"

#include "platform/bridge/BridgeProtocol.h"
#include "platform/bridge/RandomHex.h"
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

// Random bytes of a file's name.
constexpr std::size_t nameBytes = 16;
// The largest picture's pixels as a PNG file stored without compression holds them, and room for the rest.
constexpr std::size_t largestFile =
    std::size_t{4} * bridge::largestPicture * bridge::largestPicture + std::size_t{1024} * 1024;

std::string failure(const std::filesystem::path& file, int error) {
    if (error == ELOOP)
        return file.string() + ": a link, which is not followed";
    return fileFailure(file, error).description;
}

Result<QByteArray, std::string> readAll(int descriptor, const std::filesystem::path& file) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return failure(file, errno);
    if (!S_ISREG(status.st_mode))
        return file.string() + ": not a regular file";
    if (status.st_uid != ::geteuid())
        return file.string() + ": not this user's";
    if (static_cast<std::uintmax_t>(status.st_size) > largestFile)
        return file.string() + ": larger than any picture";
    QByteArray bytes;
    char buffer[65536];
    while (static_cast<std::size_t>(bytes.size()) <= largestFile) {
        const auto length = ::read(descriptor, buffer, sizeof buffer);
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

} // namespace

Result<std::filesystem::path, std::string> make(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / ("picture-" + randomHex(nameBytes) + ".png");
    if (auto problem = makeAt(file))
        return std::move(*problem);
    return file;
}

std::optional<std::string> makeAt(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure(file, errno);
    ::close(descriptor);
    return std::nullopt;
}

Result<Image, std::string> read(const std::filesystem::path& file) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure(file, errno);
    auto bytes = readAll(descriptor, file);
    ::close(descriptor);
    if (!bytes)
        return bytes.error();
    QImage read;
    if (!read.loadFromData(bytes.value(), "PNG"))
        return file.string() + ": not a PNG picture";
    const QImage straight = read.convertToFormat(QImage::Format_RGBA8888);
    Image image{straight.width(), straight.height(), {}};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(row), straight.constScanLine(row),
                    rowBytes);
    return image;
}

} // namespace quillmere::PictureFile
