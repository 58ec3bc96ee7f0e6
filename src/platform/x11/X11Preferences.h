#pragma once

#include "platform/AccessibilityDisplay.h"
#include "platform/Preferences.h"

namespace quillmere {

// What the user set up for the Mac's own system, as an X11 session answers it: it keeps no such
// preferences and asks for no reduced motion.
class X11Preferences final : public Preferences, public AccessibilityDisplay {
  public:
    std::optional<PropertyList> copyValue(std::string_view, PreferencesApplication, PreferencesUser,
                                          PreferencesHost) override {
        return std::nullopt;
    }
    std::optional<PropertyList> appValue(std::string_view, std::string_view) override { return std::nullopt; }
    bool shouldReduceMotion() override { return false; }
};

} // namespace quillmere
