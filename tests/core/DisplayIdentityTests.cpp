/*
 * Checks how a display's identity forms its signature and compares, and how a profile display
 * encodes to JSON and decodes back. A fixture holds one sample display, and its edited helper
 * encodes it and then replaces or removes a single value by JSON pointer, so each decoding test
 * starts from a known good document and changes only one thing. A parameterised suite feeds such
 * edits to decodeProfileDisplay and checks both the coding path and the wording of the error. A
 * final test shows which fault is reported when several are present.
 */
#include "core/DisplayIdentity.h"
#include "core/ProfileDisplay.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;

// The serial decides the signature. A nonzero serial gives vendor-model-serial whatever the name
// or built-in flag, so 1, 22, 333 gives 1-22-333. A zero serial falls back to the name even though
// vendor and model are set.
TEST(DisplayIdentityTest, SignatureIsVendorModelSerialWhenThereIsASerialElseTheName) {
    EXPECT_EQ((DisplayIdentity{"Studio Display", 1, 22, 333, false}.signature()), "1-22-333");
    EXPECT_EQ((DisplayIdentity{"Other name", 1, 22, 333, true}.signature()), "1-22-333");
    EXPECT_EQ((DisplayIdentity{"Color LCD", 1552, 41240, 0, true}.signature()), "Color LCD");
    // Each number is at the largest 32-bit unsigned value and must print in full as unsigned
    // decimal.
    EXPECT_EQ((DisplayIdentity{"Big", 4294967295, 4294967295, 4294967295, false}.signature()),
              "4294967295-4294967295-4294967295");
}

// Equal identities must hash alike. Each case below changes exactly one field of base, so any
// field left out of equality would make one of them compare equal.
TEST(DisplayIdentityTest, EqualityAndHashingUseEveryField) {
    const DisplayIdentity base{"A", 1, 2, 3, false};
    EXPECT_EQ(std::hash<DisplayIdentity>{}(base),
              std::hash<DisplayIdentity>{}(DisplayIdentity{"A", 1, 2, 3, false}));
    for (const DisplayIdentity& other :
         {DisplayIdentity{"B", 1, 2, 3, false}, DisplayIdentity{"A", 9, 2, 3, false},
          DisplayIdentity{"A", 1, 9, 3, false}, DisplayIdentity{"A", 1, 2, 9, false},
          DisplayIdentity{"A", 1, 2, 3, true}})
        EXPECT_NE(base, other);
}

class ProfileDisplayCodingTest : public testing::Test {
  protected:
    // The frame has a negative x and a fractional y, so encoding and decoding are seen to keep
    // both sign and fraction.
    ProfileDisplay display{{"LG UltraFine", 7789, 23305, 16843009, false}, {-1920, -120.5, 1920, 1080}, 3};

    // The encoded form with one value replaced or removed (a null pointer removes).
    json edited(const json::json_pointer& where, const json* value) {
        // Encoding goes through the json conversion for ProfileDisplay, so every call edits a
        // fresh copy and the fixture itself stays unchanged.
        json encoded = display;
        // A null value means removal: the last token is erased from its parent, so
        // /identity/serial erases key serial inside the identity object.
        if (value)
            encoded[where] = *value;
        else
            encoded[where.parent_pointer()].erase(where.back());
        return encoded;
    }
};

// The frame is written as an origin pair followed by a size pair, and the identity is a nested
// object with all five keys.
TEST_F(ProfileDisplayCodingTest, WritesEveryKeyAndTheFrameAsTwoPairs) {
    const json encoded = display;
    EXPECT_EQ(encoded, json::parse(R"({"desktops": 3, "frame": [[-1920, -120.5], [1920, 1080]],
        "identity": {"builtIn": false, "model": 23305, "name": "LG UltraFine", "serial": 16843009, "vendor": 7789}})"));
}

// Dumping to text and parsing again shows the encoding holds nothing text cannot carry. Unknown
// keys are then added at the top level and inside identity and must not change the result.
TEST_F(ProfileDisplayCodingTest, RoundTripsThroughTextAndIgnoresUnknownKeys) {
    json encoded = json::parse(json(display).dump());
    EXPECT_EQ(decodeProfileDisplay(encoded).value(), display);
    encoded["extra"] = {1, 2};
    encoded["identity"]["colour"] = "red";
    EXPECT_EQ(decodeProfileDisplay(encoded).value(), display);
    EXPECT_EQ(decodeDisplayIdentity(encoded["identity"]).value(), display.identity);
}

// A float with a whole value such as 3.0 reads as an Int, and integers read where the frame
// expects doubles. A negative desktops count of -2 is accepted, since nothing beyond the type is
// checked.
TEST_F(ProfileDisplayCodingTest, NumbersOfEitherKindReadWhenTheirValueFits) {
    const json whole = 3.0;
    const json frameOfIntegers = json::parse("[[0, 0], [100, 50]]");
    EXPECT_EQ(decodeProfileDisplay(edited("/desktops"_json_pointer, &whole)).value().desktops, 3);
    EXPECT_EQ(decodeProfileDisplay(edited("/frame"_json_pointer, &frameOfIntegers)).value().frame,
              Rect(0, 0, 100, 50));
    const json negative = -2;
    EXPECT_EQ(decodeProfileDisplay(edited("/desktops"_json_pointer, &negative)).value().desktops, -2);
}

// One failure case: the JSON pointer to edit, the replacement as JSON text, and the expected
// coding path and description.
struct DisplayFailureCase {
    std::string where;
    std::optional<std::string> value; // JSON text; none removes the key
    std::vector<std::string> codingPath;
    std::string description;
};

class ProfileDisplayFailureTest : public ProfileDisplayCodingTest,
                                  public testing::WithParamInterface<DisplayFailureCase> {};

TEST_P(ProfileDisplayFailureTest, FailsWithThePathAndKindOfTheFirstFault) {
    const DisplayFailureCase& c = GetParam();
    // The replacement is parsed here so cases can be written as JSON text; an absent value makes
    // edited remove the key instead.
    const std::optional<json> value = c.value ? std::optional(json::parse(*c.value)) : std::nullopt;
    const auto result = decodeProfileDisplay(edited(json::json_pointer(c.where), value ? &*value : nullptr));
    // ASSERT stops the case before error() is read from a successful result.
    ASSERT_FALSE(result.ok());
    const auto& error = result.error();
    EXPECT_EQ(error.path, c.codingPath);
    EXPECT_EQ(error.description, c.description);
}

// A missing key reports the path of the object that lacks it, while a bad value reports its own
// key. Inside frame the path goes through array indices written as strings. So [[0, 0]] fails at
// frame.1 because the second pair is absent, and [[0, 0], [100]] fails at frame.1.1 because the
// height is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDisplayFailureTest,
    testing::Values(
        DisplayFailureCase{"/desktops", std::nullopt, {}, "No value associated with key desktops."},
        DisplayFailureCase{
            "/identity/serial", std::nullopt, {"identity"}, "No value associated with key serial."},
        DisplayFailureCase{"/identity/serial",
                           "\"16843009\"",
                           {"identity", "serial"},
                           "Expected to decode UInt32 but found a string instead."},
        DisplayFailureCase{"/identity/vendor",
                           "-1",
                           {"identity", "vendor"},
                           "Parsed JSON number <-1> does not fit in UInt32."},
        DisplayFailureCase{"/identity/model",
                           "4294967296",
                           {"identity", "model"},
                           "Parsed JSON number <4294967296> does not fit in UInt32."},
        DisplayFailureCase{"/identity/model",
                           "1.5",
                           {"identity", "model"},
                           "Parsed JSON number <1.5> does not fit in UInt32."},
        DisplayFailureCase{"/identity/builtIn",
                           "1",
                           {"identity", "builtIn"},
                           "Expected to decode Bool but found a number instead."},
        DisplayFailureCase{
            "/identity/name", "null", {"identity", "name"}, "Expected String value but found null instead."},
        DisplayFailureCase{"/identity",
                           "[]",
                           {"identity"},
                           "Expected to decode Dictionary<String, Any> but found an array instead."},
        DisplayFailureCase{
            "/desktops", "true", {"desktops"}, "Expected to decode Int but found a boolean instead."},
        DisplayFailureCase{"/desktops", "2.5", {"desktops"}, "Parsed JSON number <2.5> does not fit in Int."},
        DisplayFailureCase{"/desktops",
                           "9223372036854775808",
                           {"desktops"},
                           "Parsed JSON number <9223372036854775808> does not fit in Int."},
        DisplayFailureCase{"/frame",
                           "{\"x\": 0}",
                           {"frame"},
                           "Expected to decode Array<Any> but found a dictionary instead."},
        DisplayFailureCase{"/frame", "[[0, 0]]", {"frame", "1"}, "Unkeyed container is at end."},
        DisplayFailureCase{"/frame", "[[0, 0], [100]]", {"frame", "1", "1"}, "Unkeyed container is at end."},
        DisplayFailureCase{"/frame",
                           "[[0, false], [100, 100]]",
                           {"frame", "0", "1"},
                           "Expected to decode Double but found a boolean instead."},
        DisplayFailureCase{"/frame",
                           "[0, 0, 100, 100]",
                           {"frame", "0"},
                           "Expected to decode Array<Any> but found a number instead."}));

// Three values are broken at once, yet identity.vendor is reported. Decoding therefore reads
// identity before desktops, and vendor before builtIn, and stops at the first fault. A top-level
// array fails before any key is read.
TEST_F(ProfileDisplayCodingTest, TheFirstFaultInFieldOrderIsReported) {
    json encoded = display;
    encoded["desktops"] = "3";
    encoded["identity"]["builtIn"] = "no";
    encoded["identity"]["vendor"] = "x";
    const auto error = decodeProfileDisplay(encoded).error();
    EXPECT_EQ(error.path, (std::vector<std::string>{"identity", "vendor"}));
    EXPECT_EQ(decodeProfileDisplay(json::array()).error().description,
              "Expected to decode Dictionary<String, Any> but found an array instead.");
}

} // namespace
} // namespace quillmere
