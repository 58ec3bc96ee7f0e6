#pragma once

#include "core/Geometry.h"
#include "core/Result.h"
#include "platform/bridge/BridgeSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The JSON texts of the bridge protocol (BridgeProtocol.h) read into values and written from them. Reading
// is lenient where the protocol lets a side add fields or event types (those are skipped) and strict where a
// text cannot be what it claims: the error says what is wrong, for the log.
namespace BridgeMessages {

Result<BridgeSnapshot, std::string> readSnapshot(std::string_view json);
Result<std::vector<BridgeEvent::Any>, std::string> readEvents(std::string_view json);

// One result of the bridge: the request it answers, the bridge's words when it failed, and the file it
// wrote, for a request that writes one.
struct RequestResult {
    std::int64_t request = 0;
    bool ok = false;
    std::string error;
    std::string file;
};
Result<std::vector<RequestResult>, std::string> readResults(std::string_view json);

// Whether a Hello is accepted, with the session it begins and the shortcuts the bridge registers.
struct Shortcut {
    std::string name;
    std::string title;
    std::string keys;
    // The X key code of the key at the chord's place, for a compositor that grabs keys by their place
    // (GNOME Shell); none where the keys name it.
    std::optional<std::uint32_t> keyCode;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};
std::string helloAccepted(std::string_view session, const std::vector<Shortcut>& shortcuts);
std::string helloRefused(std::string_view reason);
std::string callAnswer(bool stop);
// Ends a session that fell silent, and asks its bridge for a new Hello.
std::string helloAgain();

// A request to the bridge as one JSON object; `requests` joins them into the answer of a poll.
class Request {
  public:
    static Request setFrame(std::string_view window, const Rect& frame);
    // Forgets the smallest size the bridge learned of the window, which it told as learned.
    static Request forgetMinSize(std::string_view window);
    static Request activate(std::string_view window);
    static Request bringForward(std::string_view window);
    static Request raiseUnderFocused(std::string_view window);
    static Request setMinimized(std::string_view window, bool minimized);
    static Request setFullScreen(std::string_view window, bool fullScreen);
    static Request close(std::string_view window);
    static Request setKeepAbove(std::string_view window, bool keepAbove);
    // Empty: on every desktop.
    static Request setDesktops(std::string_view window, const std::vector<std::string>& desktops);
    static Request setOutput(std::string_view window, std::string_view output);
    static Request showDesktop(std::string_view desktop);
    static Request addDesktop();
    static Request removeDesktop(std::string_view desktop);
    static Request movePointer(Point position);
    static Request registerShortcut(std::int64_t request, const Shortcut& shortcut);
    static Request ping(std::int64_t request);
    // The window's picture at width × height pixels, written as PNG into the bridge's own folder; the
    // result names the file.
    static Request captureWindow(std::int64_t request, std::string_view window, int width, int height);

    const std::string& json() const { return json_; }

  private:
    explicit Request(std::string json) : json_(std::move(json)) {}
    std::string json_;
};
std::string requests(const std::vector<Request>& requests);

} // namespace BridgeMessages

} // namespace quillmere
