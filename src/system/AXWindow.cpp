/*
 * Operations on another application's window through the Accessibility interface. facts reads
 * everything in one call, and isTileable and frame derive their answers from it. setFrame skips a
 * write that would change nothing, and windows lists an application's windows that carry a window
 * number.
 */
#include "system/AXWindow.h"

#include "system/AXUIElement.h"

namespace quillmere {

using AXUIElementRef::value;

std::optional<WindowFacts> AXWindow::facts(Accessibility& accessibility) const {
    auto read = accessibility.windowFacts(element);
    // The error itself is dropped, so every failure reads as none.
    return read ? std::optional(std::move(read).value()) : std::nullopt;
}

bool AXWindow::isTileable(Accessibility& accessibility) const {
    const auto read = facts(accessibility);
    return read && isTileable(*read);
}

// All five conditions must hold; a window that is attached, minimized or in full screen, for
// example, is never tiled.
bool AXWindow::isTileable(const WindowFacts& facts) {
    return facts.role == WindowRole::standard && !facts.attached && !facts.minimized && !facts.fullScreen &&
           facts.sizeSettable;
}

std::optional<Rect> AXWindow::frame(Accessibility& accessibility) const {
    const auto read = facts(accessibility);
    return read ? read->frame : std::nullopt;
}

void AXWindow::setFrame(Accessibility& accessibility, const Rect& target) const {
    const auto current = frame(accessibility);
    // Both frames are compared after integral(), so a target that differs only in fractions of a
    // point causes no write.
    if (current && current->integral() == target.integral())
        return;
    // Callers read the frame back to learn what took; a refused write leaves the window where it was.
    (void)accessibility.setFrame(element, target);
}

std::string AXWindow::bundleID(RunningApplications& applications) const {
    const auto running = applications.application(pid);
    if (!running)
        return "";
    // The bundle identifier comes first, then the name, then the empty string. A process that is
    // not found also gives the empty string.
    return running->bundleIdentifier.value_or(running->localizedName.value_or(""));
}

std::vector<AXWindow> AXUIElementRef::windows(Accessibility& accessibility, std::int32_t of) {
    // A failed read, or an answer that is not a list of elements, gives an empty list.
    const auto elements = value<std::vector<AXElement>>(accessibility, accessibility.applicationElement(of),
                                                        AXAttribute::windows);
    if (!elements)
        return {};
    std::vector<AXWindow> result;
    for (const AXElement element : *elements) {
        const auto number = accessibility.windowNumber(element);
        // Elements without a readable number, or with number 0, are left out.
        if (number && *number != 0)
            result.push_back({*number, of, element});
    }
    return result;
}

} // namespace quillmere
