/*
 * Writes a whole buffer to a descriptor by repeating write calls, retrying on EINTR and stopping
 * at the first other error.
 */
#include "platform/linux/WriteAll.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace quillmere {

int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A short write leaves the unwritten tail, which the next pass of the loop sends.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace quillmere
