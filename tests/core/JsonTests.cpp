/*
 * Checks JsonReader, which walks a parsed document and turns the first bad value into a
 * DecodingError with a kind and a dotted path, and writeJson, which prints nlohmann json.
 * readSample shows the reading pattern: subscripts for required keys, optional for keys that may
 * be absent or null, and elements for arrays. decodeJson wraps such a reader so that a failure
 * comes back as a result value. The writer tests pin key order, number format and slash escaping,
 * and check that values JSON cannot hold are refused.
 */
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "support/DecodingFailureCase.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct Sample {
    bool flag = false;
    std::optional<double> padding;
    std::vector<std::int64_t> spaces;
};

// Values are read in the order flag, padding, spaces, so when both flag and spaces are bad the
// flag is the one reported.
Sample readSample(const JsonReader& json) {
    Sample sample;
    sample.flag = json["flag"].boolean();
    // optional takes a member pointer and applies that read to the value only when it is present
    // and not null.
    sample.padding = json.optional("padding", &JsonReader::number);
    for (const auto& entry : json["spaces"].elements())
        sample.spaces.push_back(entry["space"].integer<std::int64_t>());
    return sample;
}

Decoded<Sample> decodeSample(std::string_view text) {
    return decodeJson<Sample>(text, readSample);
}

class JsonReaderFailureTest : public testing::TestWithParam<DecodingFailureCase> {};

TEST_P(JsonReaderFailureTest, FirstBadValueFailsWithItsPath) {
    const auto& c = GetParam();
    const auto result = decodeSample(c.json);
    ASSERT_FALSE(result.ok()) << c.json;
    EXPECT_EQ(result.error().kind, c.kind) << c.json;
    EXPECT_EQ(result.error().pathText(), c.path) << c.json;
}

using Kind = DecodingError::Kind;
// Paths join keys and array indices with dots, as in spaces.1.space. A missing key reports the
// path of its containing object, so an empty object inside spaces fails at spaces.1, and a missing
// flag fails at the root. Null in a required value is valueNotFound, and 1.5 where an integer is
// needed is dataCorrupted.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderFailureTest,
    testing::Values(DecodingFailureCase{"{", Kind::dataCorrupted, ""},
                    DecodingFailureCase{"[]", Kind::typeMismatch, ""},
                    DecodingFailureCase{R"({"spaces": []})", Kind::keyNotFound, ""},
                    DecodingFailureCase{R"({"flag": "true", "spaces": 3})", Kind::typeMismatch, "flag"},
                    DecodingFailureCase{R"({"flag": 1, "spaces": []})", Kind::typeMismatch, "flag"},
                    DecodingFailureCase{R"({"flag": null, "spaces": []})", Kind::valueNotFound, "flag"},
                    DecodingFailureCase{R"({"flag": true, "padding": true, "spaces": []})",
                                        Kind::typeMismatch, "padding"},
                    DecodingFailureCase{R"({"flag": true, "padding": "10", "spaces": []})",
                                        Kind::typeMismatch, "padding"},
                    DecodingFailureCase{R"({"flag": true, "spaces": [{"space": 1}, {"space": 1.5}]})",
                                        Kind::dataCorrupted, "spaces.1.space"},
                    DecodingFailureCase{R"({"flag": true, "spaces": [{"space": 1}, {}]})", Kind::keyNotFound,
                                        "spaces.1"}));

// Null padding counts as absent, 3.0 reads as the integer 3, and the unknown key x is ignored.
TEST(JsonReaderTest, NullOrMissingOptionalsAreAbsentAndWholeFloatsAreIntegers) {
    const auto result =
        decodeSample(R"({"flag": true, "padding": null, "spaces": [{"space": 3.0}, {"space": -2}], "x": 1})");
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->flag);
    EXPECT_EQ(result->padding, std::nullopt);
    EXPECT_EQ(result->spaces, (std::vector<std::int64_t>{3, -2}));
}

TEST(JsonReaderTest, UnsignedRefusesNegativeNumbers) {
    // The full unsigned 64-bit range reads, including its largest value, but -1 is refused.
    const auto read = [](const JsonReader& json) { return json["id"].integer<std::uint64_t>("UInt64"); };
    EXPECT_FALSE((decodeJson<std::uint64_t>(R"({"id": -1})", read).ok()));
    EXPECT_EQ((decodeJson<std::uint64_t>(R"({"id": 18446744073709551615})", read).value()),
              18446744073709551615u);
}

TEST(JsonReaderTest, ADocumentNestedDeeperThanTheLimitFailsWhateverItsDepth) {
    // Adds depth - 1 nested arrays under the root object, so the deepest array sits at level
    // depth. maximumJsonDepth itself passes and one level more fails.
    const auto nested = [](int depth) {
        return R"({"flag": true, "spaces": [], "x": )" + std::string(static_cast<std::size_t>(depth) - 1, '[') +
               std::string(static_cast<std::size_t>(depth) - 1, ']') + "}";
    };
    EXPECT_TRUE(decodeSample(nested(maximumJsonDepth)).ok());
    // Depths far past the limit give exactly the same error as one level over it.
    for (const int depth : {maximumJsonDepth + 1, 100000, 1000000}) {
        const auto tooDeep = decodeSample(nested(depth));
        ASSERT_FALSE(tooDeep.ok()) << depth;
        EXPECT_EQ(tooDeep.error(), (DecodingError{Kind::dataCorrupted, {}, "The given data nests deeper than 1200 levels."}))
            << depth;
    }
}

// The place is where an editor puts the cursor to fix the text: the first byte that does not fit, or just
// past the end when the text stops short.
TEST(JsonReaderTest, TextThatIsNotJsonFailsWithTheLineAndColumnWhereItGoesWrong) {
    const std::pair<std::string, const char*> cases[] = {
        {"{\n  \"flag\": true,\n  \"spaces\": ]\n}\n", "The given data was not valid JSON at line 3, column 13."},
        {"{\"flag\": tru}", "The given data was not valid JSON at line 1, column 13."},
        {"{\"flag\": true,\n", "The given data was not valid JSON at line 2, column 1."},
        {"", "The given data was not valid JSON at line 1, column 1."},
        {"{\"flag\": 1e999}", "The given data was not valid JSON."},
    };
    for (const auto& [text, said] : cases) {
        const auto result = decodeSample(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error(), (DecodingError{Kind::dataCorrupted, {}, said})) << text;
    }
}

TEST(JsonReaderTest, ErrorTextJoinsThePathBeforeTheDescription) {
    EXPECT_EQ((DecodingError{Kind::typeMismatch, {"spaces", "2", "layout"}, "Bad."}.text()),
              "spaces.2.layout: Bad.");
    // With an empty path, only the description is given.
    EXPECT_EQ((DecodingError{Kind::dataCorrupted, {}, "Not JSON."}.text()), "Not JSON.");
}

TEST(JsonWriterTest, PrettyPrintsWithSortedKeysAndWholeNumbersWithoutFraction) {
    const nlohmann::json document = {{"b", {1.0, -5.0, 0.25}},
                                     {"a/b", "x/y"},
                                     {"Z", nlohmann::json::object()},
                                     {"é", true},
                                     {"e", nlohmann::json::array()}};
    // Keys sort by byte, so Z comes before a, and the multi-byte é comes after e. Whole doubles
    // print without a fraction, pairs use " : ", and empty containers stay on one line.
    EXPECT_EQ(writeJson(document).value(), "{\n"
                                           "  \"Z\" : {},\n"
                                           "  \"a/b\" : \"x/y\",\n"
                                           "  \"b\" : [\n"
                                           "    1,\n"
                                           "    -5,\n"
                                           "    0.25\n"
                                           "  ],\n"
                                           "  \"e\" : [],\n"
                                           "  \"é\" : true\n"
                                           "}");
    // Compact output drops all whitespace, and escapeSlashes writes each slash as \/ in keys and
    // values alike.
    EXPECT_EQ(writeJson(document, {.pretty = false, .escapeSlashes = true}).value(),
              R"({"Z":{},"a\/b":"x\/y","b":[1,-5,0.25],"e":[],"é":true})");
}

TEST(JsonWriterTest, DoublesRoundTripExactly) {
    // Each value must come back exactly equal, so enough digits are written that
    // 0.24999999999999997 does not turn into 0.25.
    for (const double ratio : {0.1, 1.0 / 3.0, 0.24999999999999997, 0.7000000000000001, 1e-300}) {
        const auto text = writeJson(nlohmann::json{{"ratio", ratio}}).value();
        const auto back =
            decodeJson<double>(text, [](const JsonReader& json) { return json["ratio"].number(); });
        EXPECT_EQ(back.value(), ratio) << text;
    }
}

TEST(JsonWriterTest, NonFiniteNumbersAndBadTextFailInsteadOfWriting) {
    // NaN and infinity have no JSON form, and a lone 0xFF byte is not valid UTF-8, so each write
    // fails instead of producing text.
    EXPECT_FALSE(writeJson(nlohmann::json{{"gap", std::nan("")}}).ok());
    EXPECT_FALSE(writeJson(nlohmann::json{{"gap", {1.0, INFINITY}}}).ok());
    EXPECT_FALSE(writeJson(nlohmann::json{{"name", std::string("\xff")}}).ok());
}

} // namespace
} // namespace quillmere
