#pragma once

#include <memory>
#include <optional>

namespace quillmere {

// Whether the desktop wants animations, as the interface setting shared by the GNOME-based desktops says
// (org.gnome.desktop.interface enable-animations, through GSettings). Where that schema is not installed
// the setting is not looked up at all, since GSettings ends the process over a schema it does not know.
class DesktopAnimations {
  public:
    DesktopAnimations();
    ~DesktopAnimations();
    DesktopAnimations(const DesktopAnimations&) = delete;
    DesktopAnimations& operator=(const DesktopAnimations&) = delete;

    // The setting as it stands now; none where the desktop has no such setting.
    std::optional<bool> enabled() const;

  private:
    struct Setting;
    std::unique_ptr<Setting> setting_;
};

} // namespace quillmere
