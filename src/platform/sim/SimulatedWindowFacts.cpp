#include "platform/sim/SimulatedWindows.h"

namespace quillmere {

namespace {

template <class T> std::optional<T> read(const AXResult<AXAttributeValue>& answer) {
    const T* typed = answer ? std::get_if<T>(&answer.value()) : nullptr;
    return typed ? std::optional<T>(*typed) : std::nullopt;
}

std::optional<Size> sizeOf(const AXResult<AXAttributeValue>& answer) {
    const auto value = read<AXValue>(answer);
    return value ? value->size() : std::nullopt;
}

// A subrole that cannot be read makes no standard window, as a missing one does.
WindowRole roleOf(const std::optional<std::string>& subrole) {
    return subrole == "AXStandardWindow" ? WindowRole::standard : WindowRole::dialog;
}

} // namespace

AXResult<WindowFacts> SimulatedWindows::windowFacts(AXElement element) {
    if (world_.tracing)
        record("facts " + text(element));
    const sim::ElementTarget* named = target(element);
    if (!named || named->kind != sim::ElementTarget::Kind::window)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    return factsOf(world_.windows.at(named->window));
}

// Each fact as a Mac reader takes its attribute: a role that cannot be read tells nothing of the window, and
// fails the whole as it failed the reads that needed it.
AXResult<WindowFacts> SimulatedWindows::factsOf(const sim::Window& window) const {
    const auto answer = [&](AXAttribute name) { return readWindow(window, name); };
    const auto role = answer(AXAttribute::role);
    if (!role)
        return role.error();
    const auto position = read<AXValue>(answer(AXAttribute::position));
    const auto size = read<AXValue>(answer(AXAttribute::size));
    const auto settable = windowSettable(window, AXAttribute::size);
    WindowFacts facts{
        .id = window.number,
        .pid = window.pid,
        .role = roleOf(read<std::string>(answer(AXAttribute::subrole))),
        .attached = read<std::string>(role) != "AXWindow",
        .title = read<std::string>(answer(AXAttribute::title)).value_or(""),
        .frame = std::nullopt,
        .limits = {sizeOf(answer(AXAttribute::minimumSize)), sizeOf(answer(AXAttribute::maximumSize))},
        .minimized = read<bool>(answer(AXAttribute::minimized)) == true,
        .fullScreen = read<bool>(answer(AXAttribute::fullScreen)) == true,
        .sizeSettable = settable && *settable,
    };
    if (position && size)
        facts.frame = Rect(position->point().value_or(Point{}), size->size().value_or(Size{}));
    facts.frameAsked = window.sizeWritesUnderway > 0 && world_.apps.at(window.pid).writes.showsFrameAsked &&
                       !window.frameUnanswered;
    facts.frameUnanswered = window.frameUnanswered;
    return facts;
}

} // namespace quillmere
