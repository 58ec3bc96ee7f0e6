#pragma once

#include <cstddef>
#include <string>

namespace quillmere {

// `bytes` random bytes from the kernel, as lower-case hex: for names and ids that another program must not
// guess.
std::string randomHex(std::size_t bytes);

} // namespace quillmere
