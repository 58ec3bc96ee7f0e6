/*
 * Checks trayHelp over the desktop words, whether a tray shows the item, and the desktop
 * environment. Every help text returned must tell how to start the application again and name the
 * help command line.
 */
#include "shell/TrayHelp.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Help shows only on a Linux desktop without a tray, and names GNOME's extension only on GNOME.
TEST(TrayHelp, ShowsOnlyWhereNoTrayShowsTheItem) {
    const struct {
        DesktopWords words;
        bool trayShown;
        std::optional<DesktopEnvironment> environment;
        bool helps;
        bool namesTheExtension;
    } cases[] = {
        {DesktopWords::mac, false, std::nullopt, false, false},
        {DesktopWords::linuxDesktop, true, DesktopEnvironment::gnome, false, false},
        {DesktopWords::linuxDesktop, true, DesktopEnvironment::kdePlasma, false, false},
        {DesktopWords::linuxDesktop, false, DesktopEnvironment::gnome, true, true},
        {DesktopWords::linuxDesktop, false, DesktopEnvironment::kdePlasma, true, false},
        {DesktopWords::linuxDesktop, false, std::nullopt, true, false},
    };
    for (const auto& test : cases) {
        const auto help = trayHelp(test.words, test.trayShown, test.environment);
        // ASSERT ends the whole test on a wrong presence, before the text checks below could read
        // an empty optional.
        ASSERT_EQ(help.has_value(), test.helps) << static_cast<int>(test.words) << test.trayShown;
        if (!help)
            continue;
        // The extension is named only for GNOME without a tray, not for other or unknown
        // environments.
        EXPECT_EQ(help->find("gnome-shell-extension-appindicator") != std::string::npos, test.namesTheExtension)
            << *help;
        EXPECT_NE(help->find("start Quillmere again"), std::string::npos) << *help;
        EXPECT_NE(help->find("quillmere --help"), std::string::npos) << *help;
    }
}

} // namespace
} // namespace quillmere
