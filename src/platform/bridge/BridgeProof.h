#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// How a bridge proves that it holds the token of Quillmere's run without the token ever crossing the bus,
// where any program allowed to monitor it reads every message: each proof is an HMAC-SHA256 keyed with the
// token's text, as lower-case hex, over a text that is never proved twice (BridgeProtocol.h). The bridges
// compute the same in JavaScript (BridgeProof.js).
namespace BridgeProof {

std::string hmacSha256Hex(std::string_view key, std::string_view message);

// What a Hello shows with its nonce.
std::string hello(std::string_view token, std::string_view nonce);

// The seal of the session's `call`-th call to `method`: "<call> <HMAC>".
std::string seal(std::string_view token, std::string_view method, std::string_view session,
                 std::uint64_t call);

// The number of the call a seal names, when it is the seal of that call; none when it is not.
std::optional<std::uint64_t> sealedCall(std::string_view seal, std::string_view token,
                                        std::string_view method, std::string_view session);

// Compares in a time that does not tell how much of a proof a caller guessed right.
bool same(std::string_view shown, std::string_view expected);

} // namespace BridgeProof

} // namespace quillmere
