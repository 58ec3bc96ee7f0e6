#include "platform/bridge/RandomHex.h"

#include <QRandomGenerator>
#include <vector>

namespace quillmere {

// Qt's system generator reads the kernel's (getentropy, which is getrandom, on Linux) for every number.
std::string randomHex(std::size_t bytes) {
    std::vector<quint32> words((bytes + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (std::size_t byte = 0; byte < bytes; ++byte) {
        const auto value = static_cast<unsigned>(words[byte / 4] >> (8 * (byte % 4))) & 0xffU;
        hex.push_back(digits[value >> 4]);
        hex.push_back(digits[value & 0xfU]);
    }
    return hex;
}

} // namespace quillmere
