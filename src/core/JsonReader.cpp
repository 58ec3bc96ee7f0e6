/*
 * Reads parsed JSON through JsonReader values, each carrying the key path from the root, so that
 * every failure can say where it happened. Each accessor checks the JSON type first and throws a
 * JsonFailure wrapping a DecodingError when the value is missing, of another type, or a number
 * that does not fit, naming the expected type as Bool, Double, String, Array<Any> or
 * Dictionary<String, Any>. parseJson turns raw bytes into JSON, refusing nesting deeper than
 * maximumJsonDepth and reporting syntax errors with a line and column.
 */
#include "core/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere {

namespace {

// Every kind not named here, integer and floating numbers alike, falls to the default and is
// called "a number".
std::string typeName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "a dictionary";
    default:
        return "a number";
    }
}

} // namespace

// Joins the keys with dots, so the path {"rules", "0", "app"} reads rules.0.app; an empty path
// gives an empty text.
std::string DecodingError::pathText() const {
    std::string joined;
    for (const auto& key : path)
        joined += (joined.empty() ? "" : ".") + key;
    return joined;
}

// At the root the description stands alone; below it the description follows the path and a colon,
// as in rules.0: description.
std::string DecodingError::text() const {
    const std::string joined = pathText();
    return joined.empty() ? description : joined + ": " + description;
}

JsonReader::JsonReader(const nlohmann::json& value, std::vector<std::string> path)
    : value_(value), path_(std::move(path)) {}

// Never returns. The error copies this reader's path, so a failure about a child must be raised
// from a reader that already holds the child's path, as element does.
void JsonReader::fail(DecodingError::Kind kind, std::string description) const {
    throw jsonInternals::JsonFailure{DecodingError{kind, path_, std::move(description)}};
}

// A null is reported as a missing value, not a wrong type; because fail throws, the second call is
// reached only for values that are not null.
void JsonReader::mismatch(std::string_view expected) const {
    if (value_.is_null())
        fail(DecodingError::Kind::valueNotFound,
             "Expected " + std::string(expected) + " value but found null instead.");
    fail(DecodingError::Kind::typeMismatch,
         "Expected to decode " + std::string(expected) + " but found " + typeName(value_) + " instead.");
}

// A missing key is an error here; optional is the accessor for keys that may be absent.
JsonReader JsonReader::operator[](std::string_view key) const {
    if (!value_.is_object())
        mismatch("Dictionary<String, Any>");
    const auto member = value_.find(key);
    if (member == value_.end())
        fail(DecodingError::Kind::keyNotFound, "No value associated with key " + std::string(key) + ".");
    auto path = path_;
    path.emplace_back(key);
    return JsonReader(*member, std::move(path));
}

// An absent key and an explicit null both give no reader, but a parent that is not an object still
// fails.
std::optional<JsonReader> JsonReader::optional(std::string_view key) const {
    if (!value_.is_object())
        mismatch("Dictionary<String, Any>");
    const auto member = value_.find(key);
    if (member == value_.end() || member->is_null())
        return std::nullopt;
    auto path = path_;
    path.emplace_back(key);
    return JsonReader(*member, std::move(path));
}

bool JsonReader::boolean() const {
    if (!value_.is_boolean())
        mismatch("Bool");
    return value_.get<bool>();
}

// Integer and unsigned JSON numbers pass the check as well as floating ones and are converted to
// double.
double JsonReader::number() const {
    if (!value_.is_number())
        mismatch("Double");
    return value_.get<double>();
}

// The message shows the number's own JSON text and the type name the caller passes in.
void JsonReader::doesNotFit(std::string_view typeName) const {
    fail(DecodingError::Kind::dataCorrupted,
         "Parsed JSON number <" + value_.dump() + "> does not fit in " + std::string(typeName) + ".");
}

std::string JsonReader::string() const {
    if (!value_.is_string())
        mismatch("String");
    return value_.get<std::string>();
}

// Each element's path gains its index as decimal text, so the third element under rules reads
// rules.2.
std::vector<JsonReader> JsonReader::elements() const {
    if (!value_.is_array())
        mismatch("Array<Any>");
    std::vector<JsonReader> result;
    result.reserve(value_.size());
    for (std::size_t index = 0; index < value_.size(); ++index) {
        auto path = path_;
        path.push_back(std::to_string(index));
        result.emplace_back(value_[index], std::move(path));
    }
    return result;
}

JsonReader JsonReader::element(std::size_t index) const {
    if (!value_.is_array())
        mismatch("Array<Any>");
    auto path = path_;
    path.push_back(std::to_string(index));
    // The failing reader is built on the array itself but with the index appended, so the error
    // names the index that is missing.
    if (index >= value_.size())
        JsonReader(value_, std::move(path))
            .fail(DecodingError::Kind::valueNotFound, "Unkeyed container is at end.");
    return JsonReader(value_[index], std::move(path));
}

// Expects [[x, y], [width, height]]; a short or mistyped inner array fails with a path such as
// origin index then coordinate index, e.g. 0.1.
Rect JsonReader::rect() const {
    const auto origin = element(0);
    const auto size = element(1);
    const double x = origin.element(0).number();
    const double y = origin.element(1).number();
    const double width = size.element(0).number();
    const double height = size.element(1).number();
    return Rect(x, y, width, height);
}

// Members come in the json object's iteration order, which for nlohmann::json's default object
// type is sorted by key.
std::vector<std::pair<std::string, JsonReader>> JsonReader::members() const {
    if (!value_.is_object())
        mismatch("Dictionary<String, Any>");
    std::vector<std::pair<std::string, JsonReader>> result;
    for (const auto& [key, member] : value_.items()) {
        auto path = path_;
        path.push_back(key);
        result.emplace_back(key, JsonReader(member, std::move(path)));
    }
    return result;
}

namespace jsonInternals {

namespace {

// Where the parse stopped, as an editor counts: lines and columns from 1, a column per byte. `stoppedAfter`
// counts the bytes read up to and including the one that did not fit.
std::string placeText(std::string_view bytes, std::size_t stoppedAfter) {
    const std::string_view read = bytes.substr(0, stoppedAfter > 0 ? stoppedAfter - 1 : 0);
    const std::size_t lineStart = read.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? read.size() + 1 : read.size() - lineStart;
    return "line " + std::to_string(std::ranges::count(read, '\n') + 1) + ", column " + std::to_string(column);
}

} // namespace

Decoded<nlohmann::json> parseJson(std::string_view bytes) {
    using Event = nlohmann::json::parse_event_t;
    // Set once and never cleared: from then on the callback returns false for every event, so
    // everything after the deep container is discarded too.
    bool tooDeep = false;
    // Whatever lies deeper is dropped as it is met, so that not even the parse holds it.
    const auto depthCheck = [&tooDeep](int depth, Event event, const nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= maximumJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json json;
    try {
        // Discarding does not stop the parse, so a syntax error anywhere is still thrown and
        // reported before the depth is considered.
        json = nlohmann::json::parse(bytes, depthCheck);
    } catch (const nlohmann::json::parse_error& error) {
        return DecodingError{DecodingError::Kind::dataCorrupted, {},
                             "The given data was not valid JSON at " + placeText(bytes, error.byte) + "."};
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double is the one other fault the parse finds, and it tells no place.
        return DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."};
    }
    // The parse succeeded, but its result has had the deep parts cut out, so it must not be
    // returned.
    if (tooDeep)
        return DecodingError{DecodingError::Kind::dataCorrupted, {},
                             "The given data nests deeper than " + std::to_string(maximumJsonDepth) + " levels."};
    return json;
}

} // namespace jsonInternals

} // namespace quillmere
