/*
 * Decodes the bridge's JSON texts (snapshots, event lists, request results) into value types
 * through JsonReader, and writes Hello answers, call answers and poll requests with
 * nlohmann::json. The reading helpers build up from small pieces: rounded numbers into points,
 * sizes and rects, those into windows, desktops and outputs, and those into events. Optional
 * fields fall back to false, empty text or another default, while required ones are read through
 * operator[] and fail the whole decode. decoded turns any decoding failure into its error text, so
 * every read function returns a Result with a string error. Requests are dumped to text when made,
 * and requests joins those texts into one JSON array without parsing them again.
 */
#include "platform/bridge/BridgeMessages.h"

#include "core/JsonReader.h"

#include <cmath>

namespace quillmere::BridgeMessages {

namespace {

using nlohmann::json;

// Fields beyond the identity may be missing from a bridge of a later version within the same protocol.
bool flag(const JsonReader& object, std::string_view key) {
    // A missing key reads as false.
    return object.optional(key, &JsonReader::boolean).value_or(false);
}

std::string text(const JsonReader& object, std::string_view key) {
    // A missing key reads as empty text.
    return object.optional(key, &JsonReader::string).value_or("");
}

// KWin 6 frames are fractional; Quillmere works in whole pixels.
double whole(const JsonReader& number) {
    // std::round takes halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    return std::round(number.number());
}

Point point(const JsonReader& object) {
    // Both coordinates are read through operator[], not optional, so neither has a default.
    return {whole(object["x"]), whole(object["y"])};
}

Size size(const JsonReader& object) {
    return {whole(object["width"]), whole(object["height"])};
}

Rect rect(const JsonReader& object) {
    // Origin and size come from the same object, so a rect is one flat object with x, y, width and
    // height, the shape rectJson writes.
    return {point(object), size(object)};
}

std::vector<std::string> texts(const JsonReader& list) {
    // Every element must be a string; one that is not fails the decode.
    std::vector<std::string> read;
    for (const JsonReader& element : list.elements())
        read.push_back(element.string());
    return read;
}

BridgeWindow window(const JsonReader& object) {
    BridgeWindow read;
    // The id is the one required field of a window; most others are read with defaults.
    read.id = object["id"].string();
    // A missing pid reads as 0.
    read.pid = object.optional("pid") ? object["pid"].integer<std::int32_t>() : 0;
    read.resourceClass = text(object, "resourceClass");
    read.resourceName = text(object, "resourceName");
    read.desktopFile = text(object, "desktopFile");
    read.caption = text(object, "caption");
    read.frame = rect(object["frame"]);
    // Without minSize the field keeps its default value.
    if (const auto minSize = object.optional("minSize"))
        read.minSize = size(*minSize);
    read.minSizeLearned = flag(object, "minSizeLearned");
    read.normal = flag(object, "normal");
    read.dialog = flag(object, "dialog");
    read.transient = flag(object, "transient");
    read.special = flag(object, "special");
    read.minimized = flag(object, "minimized");
    read.fullScreen = flag(object, "fullScreen");
    read.keepAbove = flag(object, "keepAbove");
    read.closeable = flag(object, "closeable");
    read.moveable = flag(object, "moveable");
    read.resizeable = flag(object, "resizeable");
    // Without a desktops list the field keeps its default value.
    if (const auto desktops = object.optional("desktops"))
        read.desktops = texts(*desktops);
    read.output = text(object, "output");
    return read;
}

std::vector<BridgeWindow> windows(const JsonReader& list) {
    std::vector<BridgeWindow> read;
    for (const JsonReader& element : list.elements())
        read.push_back(window(element));
    return read;
}

std::vector<BridgeDesktop> desktops(const JsonReader& list) {
    std::vector<BridgeDesktop> read;
    for (const JsonReader& element : list.elements())
        read.push_back({element["id"].string(), text(element, "name")});
    return read;
}

// Any other word is the default, as an unknown field would be.
OutputDesktops outputDesktops(const JsonReader& output) {
    // For example "own" gives own, "none" gives none, and a missing field or a word such as
    // "tiled" gives shared.
    const auto told = output.optional("desktops", &JsonReader::string);
    if (told == "own")
        return OutputDesktops::own;
    if (told == "none")
        return OutputDesktops::none;
    return OutputDesktops::shared;
}

std::vector<BridgeOutput> outputs(const JsonReader& list) {
    std::vector<BridgeOutput> read;
    for (const JsonReader& element : list.elements()) {
        const Rect geometry = rect(element["geometry"]);
        // A missing workArea is taken to be the whole geometry, and a missing scale is 1.
        const auto workArea = element.optional("workArea");
        read.push_back({.id = element["id"].string(),
                        .manufacturer = text(element, "manufacturer"),
                        .model = text(element, "model"),
                        .serial = text(element, "serial"),
                        .geometry = geometry,
                        .workArea = workArea ? rect(*workArea) : geometry,
                        .scale = element.optional("scale", &JsonReader::number).value_or(1),
                        .desktops = outputDesktops(element)});
    }
    return read;
}

std::optional<std::string> activeId(const JsonReader& object, std::string_view key) {
    // A missing key means no window is active.
    return object.optional(key, &JsonReader::string);
}

BridgeEvent::MoveResize::Phase phase(const JsonReader& value) {
    const std::string name = value.string();
    // Any name other than start, step or finish fails the decode as dataCorrupted.
    if (name == "start")
        return BridgeEvent::MoveResize::Phase::start;
    if (name == "step")
        return BridgeEvent::MoveResize::Phase::step;
    if (name == "finish")
        return BridgeEvent::MoveResize::Phase::finish;
    value.fail(DecodingError::Kind::dataCorrupted, "unknown phase " + name);
}

// None for an event type this side does not know, which a later bridge may send.
std::optional<BridgeEvent::Any> event(const JsonReader& object) {
    // The type is required even for an event that is then skipped.
    const std::string type = object["type"].string();
    if (type == "windowAdded")
        return BridgeEvent::WindowAdded{window(object["window"])};
    if (type == "windowChanged")
        return BridgeEvent::WindowChanged{window(object["window"])};
    if (type == "windowRemoved")
        return BridgeEvent::WindowRemoved{object["id"].string()};
    if (type == "stacking")
        return BridgeEvent::Stacking{texts(object["order"])};
    if (type == "activeWindow")
        return BridgeEvent::ActiveWindow{activeId(object, "id")};
    if (type == "desktops") {
        // The idle value is passed on as the bridge sent it; the mirror treats a negative one as
        // not told.
        const auto idle = object.optional("idle");
        return BridgeEvent::Desktops{desktops(object["desktops"]), object["currentDesktop"].string(),
                                     idle ? std::optional(idle->number()) : std::nullopt};
    }
    if (type == "outputs")
        return BridgeEvent::Outputs{outputs(object["outputs"])};
    if (type == "pointer")
        return BridgeEvent::Pointer{point(object["position"])};
    if (type == "moveResize")
        return BridgeEvent::MoveResize{object["id"].string(), phase(object["phase"]), rect(object["frame"]),
                                       point(object["pointer"])};
    if (type == "shortcut")
        return BridgeEvent::Shortcut{object["name"].string()};
    return std::nullopt;
}

template <class T>
Result<T, std::string> decoded(std::string_view bytes, std::function<T(const JsonReader&)> read) {
    // Only the error's text is kept; the error's kind does not reach the caller.
    auto result = decodeJson<T>(bytes, read);
    if (!result)
        return result.error().text();
    return std::move(result).value();
}

json rectJson(const Rect& frame) {
    return {{"x", frame.origin.x},
            {"y", frame.origin.y},
            {"width", frame.size.width},
            {"height", frame.size.height}};
}

json shortcutJson(const Shortcut& shortcut) {
    json object{{"name", shortcut.name}, {"title", shortcut.title}, {"keys", shortcut.keys}};
    // keyCode is written only when present, so a compositor that matches by keys never sees it.
    if (shortcut.keyCode)
        object["keyCode"] = *shortcut.keyCode;
    return object;
}

} // namespace

Result<BridgeSnapshot, std::string> readSnapshot(std::string_view bytes) {
    return decoded<BridgeSnapshot>(bytes, [](const JsonReader& object) {
        // Only pointer is optional here; every other field is required.
        return BridgeSnapshot{.windows = windows(object["windows"]),
                              .activeWindow = activeId(object, "activeWindow"),
                              .desktops = desktops(object["desktops"]),
                              .currentDesktop = object["currentDesktop"].string(),
                              .outputs = outputs(object["outputs"]),
                              .pointer = object.optional("pointer") ? point(object["pointer"]) : Point{}};
    });
}

Result<std::vector<BridgeEvent::Any>, std::string> readEvents(std::string_view bytes) {
    return decoded<std::vector<BridgeEvent::Any>>(bytes, [](const JsonReader& list) {
        std::vector<BridgeEvent::Any> read;
        // Unknown event types are dropped, but a known event that is malformed fails the whole
        // list.
        for (const JsonReader& element : list.elements())
            if (auto known = event(element))
                read.push_back(std::move(*known));
        return read;
    });
}

Result<std::vector<RequestResult>, std::string> readResults(std::string_view bytes) {
    return decoded<std::vector<RequestResult>>(bytes, [](const JsonReader& list) {
        std::vector<RequestResult> read;
        for (const JsonReader& element : list.elements())
            read.push_back({element["request"].integer<std::int64_t>(), element["ok"].boolean(),
                            text(element, "error"), text(element, "file")});
        return read;
    });
}

std::string helloAccepted(std::string_view session, const std::vector<Shortcut>& shortcuts) {
    json listed = json::array();
    for (const Shortcut& shortcut : shortcuts)
        listed.push_back(shortcutJson(shortcut));
    // nlohmann::json keeps object keys sorted by default, so the text reads
    // {"accepted":true,"session":…,"shortcuts":[…]}.
    return json{{"accepted", true}, {"session", session}, {"shortcuts", std::move(listed)}}.dump();
}

std::string helloRefused(std::string_view reason) {
    return json{{"accepted", false}, {"reason", reason}}.dump();
}

std::string callAnswer(bool stop) {
    return json{{"stop", stop}}.dump();
}

std::string helloAgain() {
    // Carries stop as well, so the same field that ends a call also ends this one.
    return json{{"stop", true}, {"helloAgain", true}}.dump();
}

namespace {

// A request about one window, with the one field that says what to make of it.
std::string about(std::string_view type, std::string_view window, std::string_view field = {},
                  const json& value = nullptr) {
    // With no field the object is just the type and the window: about("close", "w1") gives
    // {"type":"close","window":"w1"}.
    json object{{"type", type}, {"window", window}};
    if (!field.empty())
        object[std::string(field)] = value;
    return object.dump();
}

} // namespace

Request Request::setFrame(std::string_view window, const Rect& frame) {
    return Request(about("setFrame", window, "frame", rectJson(frame)));
}

Request Request::forgetMinSize(std::string_view window) {
    return Request(about("forgetMinSize", window));
}

Request Request::activate(std::string_view window) {
    return Request(about("activate", window));
}

Request Request::bringForward(std::string_view window) {
    return Request(about("bringForward", window));
}

Request Request::raiseUnderFocused(std::string_view window) {
    return Request(about("raiseUnderFocused", window));
}

Request Request::setMinimized(std::string_view window, bool minimized) {
    return Request(about("setMinimized", window, "minimized", minimized));
}

Request Request::setFullScreen(std::string_view window, bool fullScreen) {
    return Request(about("setFullScreen", window, "fullScreen", fullScreen));
}

Request Request::close(std::string_view window) {
    return Request(about("close", window));
}

Request Request::setKeepAbove(std::string_view window, bool keepAbove) {
    return Request(about("setKeepAbove", window, "keepAbove", keepAbove));
}

Request Request::setDesktops(std::string_view window, const std::vector<std::string>& desktops) {
    // The vector becomes a JSON array; an empty vector is written as [].
    return Request(about("setDesktops", window, "desktops", desktops));
}

Request Request::setOutput(std::string_view window, std::string_view output) {
    return Request(about("setOutput", window, "output", output));
}

Request Request::showDesktop(std::string_view desktop) {
    return Request(nlohmann::json{{"type", "showDesktop"}, {"desktop", desktop}}.dump());
}

Request Request::addDesktop() {
    return Request(nlohmann::json{{"type", "addDesktop"}}.dump());
}

Request Request::removeDesktop(std::string_view desktop) {
    return Request(nlohmann::json{{"type", "removeDesktop"}, {"desktop", desktop}}.dump());
}

Request Request::movePointer(Point position) {
    return Request(
        nlohmann::json{{"type", "movePointer"}, {"position", {{"x", position.x}, {"y", position.y}}}}.dump());
}

Request Request::registerShortcut(std::int64_t request, const Shortcut& shortcut) {
    // The request number comes back in the matching RequestResult, which is how the answer is tied
    // to this request.
    return Request(nlohmann::json{
        {"type", "registerShortcut"}, {"request", request}, {"shortcut", shortcutJson(shortcut)}}
                       .dump());
}

Request Request::ping(std::int64_t request) {
    return Request(nlohmann::json{{"type", "ping"}, {"request", request}}.dump());
}

Request Request::captureWindow(std::int64_t request, std::string_view window, int width, int height) {
    return Request(nlohmann::json{{"type", "captureWindow"},
                                  {"request", request},
                                  {"window", window},
                                  {"size", {{"width", width}, {"height", height}}}}
                       .dump());
}

std::string requests(const std::vector<Request>& requests) {
    // A size above 1 means an item already follows the bracket, so commas fall only between items:
    // none gives "[]", two give "[a,b]".
    std::string joined = "[";
    for (const Request& request : requests) {
        if (joined.size() > 1)
            joined += ',';
        joined += request.json();
    }
    return joined + "]";
}

} // namespace quillmere::BridgeMessages
