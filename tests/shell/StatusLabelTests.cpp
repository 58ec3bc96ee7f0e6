/*
 * Checks statusLabel, the text the tooltip reads out, and statusTitle, the short text drawn in the
 * tray, against statuses built by the status helper.
 */
#include "shell/StatusLabel.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Builds a status with only the fields the tests vary; label and profile stay absent and paused
// false unless given.
WindowManagerStatus status(std::optional<int> space, std::optional<std::string> label = {}, bool paused = false,
                           std::optional<std::string> profile = {}) {
    WindowManagerStatus result;
    result.space = space;
    result.label = std::move(label);
    result.paused = paused;
    result.profile = std::move(profile);
    return result;
}

TEST(StatusLabel, ReadsTheStatusOutInOrder) {
    struct Case {
        WindowManagerStatus status;
        bool accessibilityLost;
        bool configError;
        const char* label;
    };
    // The cases fix the order: name, lost permission, paused, space, label, profile, then config
    // error. With nothing set and no space known, only the name remains.
    const Case cases[] = {
        {status(3, "Code", true, "work"), false, false, "Quillmere, paused, Space 3, Code, profile work"},
        {status(std::nullopt), false, false, "Quillmere"},
        {status(2), false, true, "Quillmere, Space 2, config.json has an error"},
        {status(2, std::nullopt, true), true, false, "Quillmere, needs Accessibility permission, paused, Space 2"},
        {status(12, "Mail", false, "home"), true, true,
         "Quillmere, needs Accessibility permission, Space 12, Mail, profile home, config.json has an error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusLabel(c.status, c.accessibilityLost, c.configError, DesktopWords::mac), c.label);
}

TEST(StatusLabel, NamesTheSpaceAsTheDesktopDoes) {
    EXPECT_EQ(statusLabel(status(3, "Code"), false, false, DesktopWords::mac), "Quillmere, Space 3, Code");
    // Only the word for the space changes with DesktopWords; the rest of the label is the same.
    EXPECT_EQ(statusLabel(status(3, "Code"), false, false, DesktopWords::linuxDesktop), "Quillmere, Desktop 3, Code");
}

TEST(StatusLabel, TheTitleIsTheSpaceNumberOrAMiddleDot) {
    EXPECT_EQ(statusTitle(status(7)), "7");
    // With no space known the title is U+00B7, a middle dot, so the tray never shows an empty
    // title.
    EXPECT_EQ(statusTitle(status(std::nullopt)), "\u00B7");
}

} // namespace
} // namespace quillmere
