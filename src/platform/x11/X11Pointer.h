#pragma once

#include "platform/Events.h"
#include "platform/MouseButtons.h"
#include "platform/UserInputTimes.h"
#include "platform/x11/TurnReadings.h"
#include "platform/x11/X11Connection.h"

#include <optional>

namespace quillmere {

// The pointer of an X11 session: where it is and which buttons are held (QueryPointer), moving it
// (WarpPointer), and when the user last gave input, as `input` has it (RawPointerEvents writes it). Making
// and posting events of other kinds is not offered yet: those answer "none can be made" and posts are
// dropped, said once in the log.
class X11Pointer final : public Events, public MouseButtons {
  public:
    X11Pointer(X11Connection& connection, const UserInputTimes& input)
        : connection_(connection), input_(input) {}

    std::optional<Event> create() override;
    std::optional<Event> createKeyboardEvent(std::uint16_t, bool) override { return std::nullopt; }
    std::optional<Event> createMouseEvent(EventType, Point) override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> createData(const Event&) override { return std::nullopt; }
    std::optional<Event> createFromData(std::span<const std::uint8_t>) override { return std::nullopt; }
    void post(EventTapLocation tap, const Event& event) override;

    std::uint64_t absoluteTime() override;
    double secondsSinceLastEventType(EventSourceStateID, EventType type) override;
    void warpMouseCursorPosition(Point point) override;

    std::uint32_t pressedMouseButtons() override;

  private:
    X11Connection& connection_;
    const UserInputTimes& input_;
    bool toldPosts_ = false;
    // The buttons as read in this turn of the main queue: every window that moved in one asks, and each
    // asking the server would wait for it again.
    TurnValue<std::uint32_t> turnButtons_{connection_};
};

} // namespace quillmere
