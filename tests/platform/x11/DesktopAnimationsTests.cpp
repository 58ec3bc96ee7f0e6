#include "platform/x11/DesktopAnimations.h"
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmere {
namespace {

struct Case {
    std::string name;
    // The schema's own default for the key; none for a desktop without the schema.
    std::optional<std::string> animationsByDefault;
    std::optional<bool> enabled;
};

// GSettings looks schemas up once per process, from the environment: every case runs in a process of its own
// that sees only its schema folder and keeps its values in memory, away from the user's own settings.
class DesktopAnimationsSetting : public testing::TestWithParam<Case> {};

TEST_P(DesktopAnimationsSetting, isReadOnlyWhereTheDesktopHasIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TemporaryDirectory data;
    const auto schemas = data / "glib-2.0" / "schemas";
    std::filesystem::create_directories(schemas);
    if (const auto& byDefault = GetParam().animationsByDefault) {
        std::ofstream(schemas / "org.gnome.desktop.interface.gschema.xml")
            << "<schemalist><schema id='org.gnome.desktop.interface' path='/org/gnome/desktop/interface/'>"
               "<key name='enable-animations' type='b'><default>"
            << *byDefault << "</default></key></schema></schemalist>";
        ASSERT_EQ(std::system(("glib-compile-schemas " + schemas.string()).c_str()), 0);
    }
    const int expected = !GetParam().enabled ? 2 : *GetParam().enabled ? 1 : 0;
    EXPECT_EXIT(
        {
            ::setenv("XDG_DATA_DIRS", data.path().c_str(), 1);
            ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
            ::unsetenv("GSETTINGS_SCHEMA_DIR");
            ::setenv("GSETTINGS_BACKEND", "memory", 1);
            const auto enabled = DesktopAnimations().enabled();
            std::exit(!enabled ? 2 : *enabled ? 1 : 0);
        },
        testing::ExitedWithCode(expected), "");
}

INSTANTIATE_TEST_SUITE_P(DesktopAnimations, DesktopAnimationsSetting,
                         testing::Values(Case{"animationsOff", "false", false},
                                         Case{"animationsOn", "true", true},
                                         Case{"noSuchSchema", std::nullopt, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quillmere
