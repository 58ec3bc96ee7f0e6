#pragma once

#include <ostream>
#include <string_view>

namespace quillmere {

// The attributes of an element the system reads or writes. Named by enumerators, so that a misspelt name
// fails to compile instead of failing on some desktop at run time.
enum class AXAttribute {
    role,
    subrole,
    title,
    identifier,
    enabled,
    children,
    position,
    size,
    minimumSize,
    maximumSize,
    minimized,
    fullScreen,
    main,
    focused,
    windows,
    focusedWindow,
    mainWindow,
    menuBar,
    closeButton,
    fullScreenButton,
    enhancedUserInterface,
};

// What an observer hears about an application's elements.
enum class AXNotification {
    windowCreated,
    focusedWindowChanged,
    mainWindowChanged,
    uiElementDestroyed,
    windowMiniaturized,
    windowDeminiaturized,
    moved,
    resized,
    titleChanged,
};

enum class AXAction {
    press,
    raise,
};

// The accessibility interface's own names, for logs and the simulated desktop's records.
std::string_view axName(AXAttribute attribute);
std::string_view axName(AXNotification notification);
std::string_view axName(AXAction action);

inline std::ostream& operator<<(std::ostream& out, AXAttribute attribute) {
    return out << axName(attribute);
}
inline std::ostream& operator<<(std::ostream& out, AXNotification notification) {
    return out << axName(notification);
}
inline std::ostream& operator<<(std::ostream& out, AXAction action) {
    return out << axName(action);
}

} // namespace quillmere
