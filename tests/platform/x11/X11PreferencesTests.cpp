#include "platform/x11/X11Preferences.h"
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmere {
namespace {

struct MotionCase {
    std::string name;
    // The schema's own default for the key; none for a desktop without the schema.
    std::optional<std::string> animationsByDefault;
    bool reduceMotion;
};

// GSettings looks schemas up once per process, from the environment: every case runs in a process of its own
// that sees only its schema folder and keeps its values in memory, away from the user's own settings.
class ReducedMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(ReducedMotion, followsTheDesktopsAnimationsWhereItHasTheSetting) {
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
    EXPECT_EXIT(
        {
            ::setenv("XDG_DATA_DIRS", data.path().c_str(), 1);
            ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
            ::unsetenv("GSETTINGS_SCHEMA_DIR");
            ::setenv("GSETTINGS_BACKEND", "memory", 1);
            std::exit(X11Preferences().shouldReduceMotion() ? 1 : 0);
        },
        testing::ExitedWithCode(GetParam().reduceMotion ? 1 : 0), "");
}

INSTANTIATE_TEST_SUITE_P(X11Preferences, ReducedMotion,
                         testing::Values(MotionCase{"animationsOff", "false", true},
                                         MotionCase{"animationsOn", "true", false},
                                         MotionCase{"noSuchSchema", std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quillmere
