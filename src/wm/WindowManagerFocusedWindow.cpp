/*
 * Copies the window that the accessibility layer reports as focused into an AXWindow with its id,
 * process and element, or yields nothing when no window is focused.
 */
#include "wm/WindowManager.h"

namespace quillmere {

std::optional<AXWindow> WindowManager::focusedWindow() {
    const auto focused = ax_.focusedWindow();
    if (!focused)
        return std::nullopt;
    return AXWindow{focused->id, focused->pid, focused->element};
}

} // namespace quillmere
