#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Quillmere's extension for GNOME Shell as files: where the build or the installation puts them, and the
// copy in the user's extensions folder that GNOME Shell loads. Both module forms are shipped; the copy
// takes the one its shell loads as extension.js, with the metadata beside it.
class GnomeExtensionFiles {
  public:
    static constexpr std::string_view uuid = "quillmere-bridge@brenvald.com";

    // `shipped` is the extension's folder as built; `dataHome` the user's data folder ($XDG_DATA_HOME).
    GnomeExtensionFiles(std::filesystem::path shipped, const std::filesystem::path& dataHome);

    // share/quillmere/gnome/<uuid> beside the programs' bin folder.
    static std::filesystem::path shippedBeside(const std::filesystem::path& programFolder);
    // The major version in what `gnome-shell --version` says ("GNOME Shell 43.9" → 43).
    static std::optional<int> shellMajorVersion(std::string_view answer);
    // The major version of the GNOME Shell installed, asked of the program itself.
    static std::optional<int> installedShellMajorVersion();

    // <dataHome>/gnome-shell/extensions/<uuid>.
    const std::filesystem::path& installed() const { return installed_; }
    bool isInstalled() const;
    // The copy is the one this Quillmere ships for the shell's version, so that both speak alike.
    bool isCurrent(int shellMajor) const;
    // Copies the form the shell loads into the extensions folder, replacing what was there; why not, when
    // it failed.
    std::optional<std::string> install(int shellMajor) const;

    // What turns the installed extension on, as a command.
    static std::string enableCommand();

  private:
    // The shipped entry for the shell: ES modules from GNOME 45, `imports` before.
    std::filesystem::path entryFor(int shellMajor) const;

    std::filesystem::path shipped_;
    std::filesystem::path installed_;
};

} // namespace quillmere
