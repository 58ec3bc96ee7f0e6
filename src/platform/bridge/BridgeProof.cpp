/*
 * Builds and checks the HMAC-SHA256 proofs a bridge shows. hello signs "Hello " followed by the
 * nonce. seal signs the method, the session and the call number joined by spaces, then writes the
 * number in front. sealedCall reads that number back, recomputes the HMAC and compares the two
 * with same. Keys and messages are passed as the raw bytes of the views.
 */
#include "platform/bridge/BridgeProof.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <charconv>

namespace quillmere::BridgeProof {

namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// For example, method "Events", session "ab12" and call 7 give "Events ab12 7".
std::string sealed(std::string_view method, std::string_view session, std::uint64_t call) {
    return std::string(method) + " " + std::string(session) + " " + std::to_string(call);
}

} // namespace

std::string hmacSha256Hex(std::string_view key, std::string_view message) {
    return QMessageAuthenticationCode::hash(bytes(message), bytes(key), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string hello(std::string_view token, std::string_view nonce) {
    return hmacSha256Hex(token, "Hello " + std::string(nonce));
}

std::string seal(std::string_view token, std::string_view method, std::string_view session,
                 std::uint64_t call) {
    // For call 7 this gives "7 " followed by 64 lower-case hex digits.
    return std::to_string(call) + " " + hmacSha256Hex(token, sealed(method, session, call));
}

std::optional<std::uint64_t> sealedCall(std::string_view seal, std::string_view token,
                                        std::string_view method, std::string_view session) {
    const auto space = seal.find(' ');
    // Accepts 1 to 19 digits before the space, and every 19-digit number fits in 64 bits. A seal
    // with no space, or one starting with a space, is refused.
    if (space == std::string_view::npos || space == 0 || space > 19)
        return std::nullopt;
    std::uint64_t call = 0;
    const auto [end, error] = std::from_chars(seal.data(), seal.data() + space, call);
    // from_chars accepts no sign, and the parse must stop exactly at the space, so "12a 9f…" is
    // refused. "007" is read as 7.
    if (error != std::errc() || end != seal.data() + space)
        return std::nullopt;
    // The HMAC is recomputed from the parsed number, so "007 …" is checked against the HMAC of
    // call 7.
    if (!same(seal.substr(space + 1), hmacSha256Hex(token, sealed(method, session, call))))
        return std::nullopt;
    return call;
}

bool same(std::string_view shown, std::string_view expected) {
    if (shown.size() != expected.size())
        return false;
    // Every byte's XOR is ORed in with no early exit, so the loop runs the full length whatever
    // matches. Only the sizes are compared beforehand.
    unsigned char differs = 0;
    for (std::size_t at = 0; at < expected.size(); ++at)
        differs |= static_cast<unsigned char>(shown[at] ^ expected[at]);
    return differs == 0;
}

} // namespace quillmere::BridgeProof
