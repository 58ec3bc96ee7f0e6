/*
 * Tests BridgeProof's hex HMAC-SHA256 against RFC 4231 answers, and the seal that binds a call
 * number to a method and session. A seal is the number, a space, and the HMAC keyed by the token
 * over "method session number". sealedCall returns the number only when the text matches that form
 * for the given token, method and session.
 */
#include "platform/bridge/BridgeProof.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

std::string bytes(std::size_t count, char byte) {
    return std::string(count, byte);
}

// The known answers of RFC 4231, which the bridges' JavaScript is held to as well (BridgeProofTests.mjs).
TEST(BridgeProof, AnHmacIsThatOfTheKnownAnswers) {
    struct Case {
        std::string name, key, message, hmac;
    };
    for (const Case& given : {
             Case{"1", bytes(20, '\x0b'), "Hi There",
                  "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
             Case{"2", "Jefe", "what do ya want for nothing?",
                  "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
             Case{"3", bytes(20, '\xaa'), bytes(50, '\xdd'),
                  "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
             Case{"6, a key longer than a block", bytes(131, '\xaa'),
                  "Test Using Larger Than Block-Size Key - Hash Key First",
                  "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
         }) {
        // The hex strings are compared exactly, in lower case.
        EXPECT_EQ(BridgeProof::hmacSha256Hex(given.key, given.message), given.hmac) << given.name;
    }
}

// A seal is good for the call it was made for alone: the method, the session and the number.
TEST(BridgeProof, ASealNamesItsCallAndNoOther) {
    const std::string token(64, 'a');
    const std::string seal = BridgeProof::seal(token, "Events", "s1", 7);
    EXPECT_EQ(BridgeProof::sealedCall(seal, token, "Events", "s1"), 7u);
    // Worked example: call 7 of Events in session s1 is sealed as "7 " followed by the HMAC of
    // "Events s1 7".
    EXPECT_EQ(seal, "7 " + BridgeProof::hmacSha256Hex(token, "Events s1 7"));
    // Each forgery is rejected: another method, session or token; the number changed or dropped;
    // the number alone; empty text; a sign; or an extra space.
    for (const std::string& forged :
         {BridgeProof::seal(token, "Results", "s1", 7), BridgeProof::seal(token, "Events", "s2", 7),
          BridgeProof::seal(std::string(64, 'b'), "Events", "s1", 7), "8" + seal.substr(1), seal.substr(2),
          std::string("7"), std::string(), "-7" + seal.substr(1), "7  " + seal.substr(2)}) {
        EXPECT_EQ(BridgeProof::sealedCall(forged, token, "Events", "s1"), std::nullopt) << forged;
    }
}

} // namespace
} // namespace quillmere
