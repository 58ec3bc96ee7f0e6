#pragma once

#include "platform/AccessibilityDisplay.h"
#include "platform/Preferences.h"
#include "platform/x11/DesktopAnimations.h"

namespace quillmere {

// What the user set up for the Mac's own system, as an X11 session answers it: it keeps no such
// preferences. Motion is reduced where the desktop's own setting turns animations off.
class X11Preferences final : public Preferences, public AccessibilityDisplay {
  public:
    std::optional<PropertyList> copyValue(std::string_view, PreferencesApplication, PreferencesUser,
                                          PreferencesHost) override {
        return std::nullopt;
    }
    std::optional<PropertyList> appValue(std::string_view, std::string_view) override { return std::nullopt; }
    bool shouldReduceMotion() override { return animations_.enabled() == false; }

  private:
    DesktopAnimations animations_;
};

} // namespace quillmere
