/*
 * Turns each accessibility enumerator into the accessibility interface's own string name, with one
 * switch per enum. Every switch lists all of its enum's enumerators and has no default, so a
 * compiler that warns on unhandled enumerators will point at a newly added one. The returned views
 * refer to string literals, which have static storage, so they stay valid after the call.
 */
#include "platform/AXNames.h"

namespace quillmere {

// Each listed case returns directly; falling out of the switch happens only for a value outside
// the enumerators.
std::string_view axName(AXAttribute attribute) {
    switch (attribute) {
    case AXAttribute::role:
        return "AXRole";
    case AXAttribute::subrole:
        return "AXSubrole";
    case AXAttribute::title:
        return "AXTitle";
    case AXAttribute::identifier:
        return "AXIdentifier";
    case AXAttribute::enabled:
        return "AXEnabled";
    case AXAttribute::children:
        return "AXChildren";
    case AXAttribute::position:
        return "AXPosition";
    case AXAttribute::size:
        return "AXSize";
    case AXAttribute::minimumSize:
        return "AXMinimumSize";
    case AXAttribute::maximumSize:
        return "AXMaximumSize";
    case AXAttribute::minimized:
        return "AXMinimized";
    case AXAttribute::fullScreen:
        return "AXFullScreen";
    case AXAttribute::main:
        return "AXMain";
    case AXAttribute::focused:
        return "AXFocused";
    case AXAttribute::windows:
        return "AXWindows";
    case AXAttribute::focusedWindow:
        return "AXFocusedWindow";
    case AXAttribute::mainWindow:
        return "AXMainWindow";
    case AXAttribute::menuBar:
        return "AXMenuBar";
    case AXAttribute::closeButton:
        return "AXCloseButton";
    case AXAttribute::fullScreenButton:
        return "AXFullScreenButton";
    case AXAttribute::enhancedUserInterface:
        return "AXEnhancedUserInterface";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    // It gets a recognisable placeholder instead of undefined behaviour from running off the end.
    return "AXUnknownAttribute";
}

std::string_view axName(AXNotification notification) {
    switch (notification) {
    case AXNotification::windowCreated:
        return "AXWindowCreated";
    case AXNotification::focusedWindowChanged:
        return "AXFocusedWindowChanged";
    case AXNotification::mainWindowChanged:
        return "AXMainWindowChanged";
    case AXNotification::uiElementDestroyed:
        return "AXUIElementDestroyed";
    case AXNotification::windowMiniaturized:
        return "AXWindowMiniaturized";
    case AXNotification::windowDeminiaturized:
        return "AXWindowDeminiaturized";
    case AXNotification::moved:
        return "AXMoved";
    case AXNotification::resized:
        return "AXResized";
    case AXNotification::titleChanged:
        return "AXTitleChanged";
    }
    // Same fallback as for attributes, for a notification value outside the enumerators.
    return "AXUnknownNotification";
}

std::string_view axName(AXAction action) {
    switch (action) {
    case AXAction::press:
        return "AXPress";
    case AXAction::raise:
        return "AXRaise";
    }
    // Same fallback, for an action value outside the enumerators.
    return "AXUnknownAction";
}

} // namespace quillmere
