/*
 * Moves keyboard focus by messaging the window server directly. focusWithoutRaise either switches
 * key status within the process or first changes the front process. switchKey sends the resigning
 * half at once and queues the becoming half for switchKeyPause later, keeping it in pending_.
 * Every entry point first flushes a waiting half through postPendingNow, so at most one is ever
 * queued. The static functions build fixed-size event records.
 */
#include "system/Focus.h"

#include "system/AXUIElement.h"

#include <limits>
#include <utility>

namespace quillmere {

namespace {

// The record size is stored in one byte of the record, so it must stay below 256.
constexpr std::uint8_t recordSize = Focus::eventRecordSize;

// Writes the id's bytes least significant first, one per record byte, starting at a fixed offset.
void putWindow(Focus::EventRecord& record, WindowId window) {
    for (std::size_t i = 0; i < sizeof(WindowId); ++i)
        record[0x3C + i] = static_cast<std::uint8_t>(window >> (8 * i));
}

} // namespace

Focus::Focus(WindowServer& windowServer, Accessibility& accessibility, RunningApplications& applications,
             MainQueue& queue, std::int32_t ownPid)
    : windowServer_(windowServer), accessibility_(accessibility), applications_(applications), queue_(queue),
      ownPid_(ownPid) {}

// Both posts of makeKey share one layout; only the byte chosen by `second` differs between them.
Focus::EventRecord Focus::makeKeyRecord(WindowId window, bool second) {
    EventRecord record{};
    record[0x04] = recordSize;
    record[0x08] = second ? 0x02 : 0x01;
    for (std::size_t i = 0x20; i <= 0x2F; ++i)
        record[i] = 0xFF;
    record[0x3A] = 0x10;
    putWindow(record, window);
    return record;
}

Focus::EventRecord Focus::switchKeyRecord(WindowId window, bool gaining) {
    EventRecord record{};
    record[0x04] = recordSize;
    record[0x08] = 0x0D;
    putWindow(record, window);
    record[0x8A] = gaining ? 0x01 : 0x02;
    return record;
}

std::optional<std::int32_t> Focus::frontmostPID() {
    // Only a positive process number from the window server is taken; otherwise the frontmost
    // application's is used.
    if (const auto front = windowServer_.frontProcess(); front && *front > 0)
        return *front;
    const auto frontmost = applications_.frontmostApplication();
    return frontmost ? std::optional(frontmost->processIdentifier) : std::nullopt;
}

void Focus::focusWithoutRaise(const AXWindow& target, const std::optional<AXWindow>& current) {
    postPendingNow();
    // Within one process, the caller's current window is the one that resigns, and the application
    // is not asked.
    if (current && current->pid == target.pid) {
        switchKey(current->id, target.id, target.pid);
        return;
    }
    const auto focused = AXUIElementRef::value<AXElement>(
        accessibility_, accessibility_.applicationElement(target.pid), AXAttribute::focusedWindow);
    // The focused window is read before the front process changes, so it is the one that held key
    // status until now.
    const auto number =
        focused ? accessibility_.windowNumber(*focused) : AXResult<WindowId>(AXError::noValue);
    // The key window is switched below whether or not the application came to the front, as the system
    // does; only a process that does not run is left alone.
    if (windowServer_.setFrontProcess(target.pid, target.id, FrontProcessOptions::withoutRaising) ==
        StatusCode::processNotFound)
        return;
    // Stops here when there is no focused window, its number is 0, or it is already the target.
    if (!number || *number == 0 || *number == target.id)
        return;
    switchKey(*number, target.id, target.pid);
}

void Focus::bringForward(OwnWindow& window) {
    postPendingNow();
    applications_.activate(ownPid_);
    window.makeKeyAndOrderFront();
    const std::int64_t number = window.windowNumber();
    // The window number is 64 bits and signed; a negative number or one beyond WindowId is skipped
    // rather than truncated.
    if (number < 0 || number > std::numeric_limits<WindowId>::max())
        return;
    const auto id = static_cast<WindowId>(number);
    // Key status is asked for only when bringing the process forward succeeded.
    if (windowServer_.setFrontProcess(ownPid_, id, FrontProcessOptions::bringForward) == StatusCode::noError)
        makeKey(id, ownPid_);
}

void Focus::makeKey(WindowId window, std::int32_t pid) {
    postPendingNow();
    post(pid, window, KeyWindowChange::makeKey);
}

void Focus::switchKey(WindowId from, WindowId to, std::int32_t pid) {
    postPendingNow();
    post(pid, from, KeyWindowChange::resignKey);
    // The guarded callback does nothing if this object has been destroyed before the pause ends.
    const TaskToken task = queue_.after(switchKeyPause, lifetime_.guarded([this] { postPending(); }));
    // Only one change can wait here, because postPendingNow above emptied pending_ first.
    pending_ = PendingChange{pid, to, task};
}

void Focus::post(std::int32_t pid, WindowId window, KeyWindowChange change) {
    // A change the process does not take changes nothing; there is no other way to ask it.
    (void)windowServer_.changeKeyWindow(pid, window, change);
}

void Focus::postPendingNow() {
    if (!pending_)
        return;
    // Cancelling before posting makes the becoming half go out exactly once.
    queue_.cancel(pending_->task);
    postPending();
}

void Focus::postPending() {
    // Clears pending_ before posting. The queued task runs only while pending_ still holds its own
    // change, because postPendingNow cancels it whenever it posts the change early.
    const PendingChange pending = *std::exchange(pending_, std::nullopt);
    post(pending.pid, pending.window, KeyWindowChange::becomeKey);
}

} // namespace quillmere
