#pragma once

#include "core/DesktopEnvironment.h"
#include "core/DesktopWords.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityDisplay.h"
#include "platform/ActivationPolicySwitch.h"
#include "platform/ApplicationWindows.h"
#include "platform/DesktopPictures.h"
#include "platform/DirectSpaceSwitching.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"
#include "platform/EventTaps.h"
#include "platform/Events.h"
#include "platform/HotKeys.h"
#include "platform/ImageSource.h"
#include "platform/InstalledApplications.h"
#include "platform/MouseButtons.h"
#include "platform/Panels.h"
#include "platform/Preferences.h"
#include "platform/RunningApplications.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"
#include "platform/WindowManagerFacts.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "platform/WorkspaceNotifications.h"

namespace quillmere {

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
    // None where the system itself manages the windows, as on the Mac; the setup checks then read the
    // system's own settings instead.
    WindowManagerReader* windowManager = nullptr;
    // False where the system arranges no windows itself (X11): windows that others move are then never
    // read as the system's own tiling.
    bool systemTiling = true;
    // False where a window in full screen stays on its Desktop (Linux desktops): there are no full-screen
    // Spaces to step to, and no two windows share one side by side.
    bool fullScreenSpaces = true;
    // Whose words the application speaks: a Linux desktop's on X11, the Mac's where the desktop stands for
    // one.
    DesktopWords words = DesktopWords::mac;
    // The Linux desktop whose own shortcuts the session keeps out of the box; none where they are not
    // known: the simulated desktop and another window manager on X11.
    std::optional<DesktopEnvironment> environment;
};

} // namespace quillmere
