#pragma once

// Quillmere as a returning user starts it in the stories of the real application on a real desktop: with
// folders of its own, named through the environment to everything the test starts, the guide already
// seen, and three columns with a padding of 10 and a gap of 6 configured.

#include "core/Settings.h"
#include "core/SettingsCoding.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace quillmere {

class ReturningUser {
  public:
    static constexpr double padding = 10, gap = 6;

    explicit ReturningUser(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        for (const auto& [variable, name] : {std::pair{"XDG_RUNTIME_DIR", "runtime"},
                                             {"XDG_CONFIG_HOME", "config"},
                                             {"XDG_DATA_HOME", "data"},
                                             {"XDG_STATE_HOME", "state"}}) {
            const fs::path made = folder_ / name;
            fs::create_directories(made);
            fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
            ::setenv(variable, made.c_str(), 1);
        }
        fs::create_directories(folder_ / "data" / "com.brenvald.quillmere");
        std::ofstream(folder_ / "data" / "com.brenvald.quillmere" / "defaults.json")
            << R"({"welcomeSeen": true})";
        configure();
    }
    ~ReturningUser() { std::filesystem::remove_all(folder_); }
    ReturningUser(const ReturningUser&) = delete;
    ReturningUser& operator=(const ReturningUser&) = delete;

    // Writes the configuration the next start reads: the user's, changed as a test needs.
    void configure(const std::function<void(Settings&)>& change = {}) const {
        std::filesystem::create_directories(folder_ / "config" / "quillmere");
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.tiling = TileAlgorithm::i3;
        settings.padding = padding;
        settings.gap = gap;
        if (change)
            change(settings);
        std::ofstream(folder_ / "config" / "quillmere" / "config.json") << encodeSettings(settings).value();
    }

    // As on the first run: the guide not seen yet.
    void forgetTheGuide() const {
        std::ofstream(folder_ / "data" / "com.brenvald.quillmere" / "defaults.json") << "{}";
    }

    std::filesystem::path sessionFile() const {
        return folder_ / "data" / "com.brenvald.quillmere" / "session.json";
    }
    // The session Quillmere saved last, as it stands in its file; empty when there is none.
    std::string savedSession() const {
        std::ifstream file(sessionFile());
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path folder_;
};

} // namespace quillmere
