#pragma once

#include "platform/DesktopPictures.h"
#include "platform/Displays.h"
#include "platform/x11/X11Connection.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// The desktop picture as X11 desktops publish it: a pixmap of the whole root window, named by the root's
// _XROOTPMAP_ID (or the older ESETROOT_PMAP_ID), that the program which set the background keeps alive. A
// pixmap is no file, so each screen's part of it is written once as a PNG file to the folder, named after
// the pixmap and the part, and that file's URL is the answer: a new background is a new pixmap and so a new
// file. None when no pixmap is published, it is gone, the screen is not a monitor, or there is no folder.
class X11DesktopPictures final : public DesktopPictures {
  public:
    X11DesktopPictures(X11Connection& connection, Displays& displays, std::optional<std::filesystem::path> folder);

    std::optional<std::string> desktopImageURL(const Screen& screen) override;

  private:
    std::optional<std::uint32_t> rootPixmap();

    X11Connection& connection_;
    Displays& displays_;
    std::optional<std::filesystem::path> folder_;
};

} // namespace quillmere
