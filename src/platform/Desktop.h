#pragma once

#include "core/DesktopEnvironment.h"
#include "core/DesktopWords.h"
#include "core/PointerAbilities.h"

#include <optional>

namespace quillmere {

class Accessibility;
class AccessibilityDisplay;
class ActivationPolicySwitch;
class ApplicationWindows;
class DesktopPictures;
class DirectSpaceSwitching;
class Displays;
class EventMonitors;
class EventTaps;
class Events;
class HotKeyRegistrar;
class ImageSource;
class InstalledApplications;
class LearnedMinimumSizes;
class MouseButtons;
class Panels;
class Preferences;
class RunningApplications;
class ScreenCapture;
class WindowList;
class WindowManagerReader;
class WindowServer;
class Workspace;
class WorkspaceNotificationCenter;

// The window system the application runs on, as the interfaces it is used through. One desktop answers
// them all; whoever picks the desktop hands this out, and nothing built on it needs to know which desktop
// it is. Every reference must outlive those given the bundle.
struct Desktop {
    Accessibility& accessibility;
    AccessibilityDisplay& accessibilityDisplay;
    WindowServer& windowServer;
    WindowList& windowList;
    Displays& displays;
    RunningApplications& applications;
    ActivationPolicySwitch& activationPolicy;
    WorkspaceNotificationCenter& notifications;
    Workspace& workspace;
    InstalledApplications& installed;
    Preferences& preferences;
    Events& events;
    EventTaps& eventTaps;
    EventMonitors& eventMonitors;
    MouseButtons& mouseButtons;
    HotKeyRegistrar& hotKeys;
    Panels& panels;
    ApplicationWindows& applicationWindows;
    ScreenCapture& screenCapture;
    DesktopPictures& desktopPictures;
    ImageSource& images;
    // None where a Space is shown the Mac's way, by swipes and the system's shortcuts.
    DirectSpaceSwitching* directSpaceSwitching = nullptr;
    // None where a window's minimum is only what its client declares.
    LearnedMinimumSizes* learnedMinimumSizes = nullptr;
    // None where the system itself manages the windows, as on the Mac; the setup checks then read the
    // system's own settings instead.
    WindowManagerReader* windowManager = nullptr;
    // False where the system arranges no windows itself (X11): windows that others move are then never
    // read as the system's own tiling.
    bool systemTiling = true;
    // False where a window in full screen stays on its Desktop (Linux desktops): there are no full-screen
    // Spaces to step to, and no two windows share one side by side.
    bool fullScreenSpaces = true;
    // False where applications have no enhanced user interface for assistive tools to switch on (Linux
    // desktops): writing frames then never asks an application for it.
    bool enhancedUserInterface = true;
    // What it lets a program do with the pointer: where it cannot be moved, it cannot follow focus; where its
    // moves are not told, focus cannot follow it.
    PointerAbilities pointer;
    // Whose words the application speaks: a Linux desktop's on X11, the Mac's where the desktop stands for
    // one.
    DesktopWords words = DesktopWords::mac;
    // The Linux desktop whose own shortcuts the session keeps out of the box; none where they are not
    // known: the simulated desktop and another window manager on X11.
    std::optional<DesktopEnvironment> environment;
};

} // namespace quillmere
