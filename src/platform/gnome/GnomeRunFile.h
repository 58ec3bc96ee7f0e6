#pragma once

#include "platform/bridge/Bridge.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// Where Quillmere's extension inside GNOME Shell finds the Quillmere that runs: its connection and the token
// of its run, in a file of this user's alone (BridgeProtocol.h), which the extension watches. Written
// atomically in place of whatever stood there, a link included, into a folder of this user's alone, and
// removed when this object goes, unless another Quillmere wrote it since.
class GnomeRunFile {
  public:
    // The file in `runtimeFolder`, the shell's runtime folder.
    explicit GnomeRunFile(const std::filesystem::path& runtimeFolder);
    ~GnomeRunFile();
    GnomeRunFile(const GnomeRunFile&) = delete;
    GnomeRunFile& operator=(const GnomeRunFile&) = delete;

    // The runtime folder of the shell that serves the display: where the display's socket lies when
    // WAYLAND_DISPLAY names it by its full path, else $XDG_RUNTIME_DIR, else where GLib takes the runtime
    // folder to be without it, as the shell does.
    static std::filesystem::path shellRuntimeFolder();

    const std::filesystem::path& path() const { return file_; }
    // Why not, when the file cannot be written, or its folder cannot be made this user's alone.
    std::optional<std::string> write(const Bridge::Introduction& introduction);

  private:
    std::optional<std::string> makeFolder() const;

    const std::filesystem::path folder_;
    const std::filesystem::path file_;
    std::optional<std::string> written_;
};

} // namespace quillmere
