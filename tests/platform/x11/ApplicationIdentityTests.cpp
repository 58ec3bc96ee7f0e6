/*
 * Checks two lookups. matchingDesktopEntry picks a program entry for a window from its class and
 * executable. applicationIdentity turns that entry, or failing it the class or the executable,
 * into an id and a display name. All cases share the entries table, and its order matters, because
 * several rules are tested by placing a competing entry earlier. Each MatchCase carries its
 * expected id or none, and its name becomes the generated test name.
 */
#include "platform/x11/ApplicationIdentity.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The user's own entries come first, as the desktop lists them.
const std::vector<ProgramEntry> entries{
    {.id = "my-terminal", .name = "My Terminal", .startupWMClass = "URxvt", .executable = "urxvt-wrapper"},
    {.id = "xterm", .name = "XTerm", .executable = "xterm"},
    {.id = "org.gnome.Nautilus", .name = "Files", .executable = "nautilus"},
    {.id = "org.example.Files", .name = "Other Files", .startupWMClass = "nautilus", .executable = "files"},
    {.id = "com.example.Writer", .name = "Writer", .executable = "writer"},
    {.id = "writer", .name = "Old Writer", .executable = "oldwriter"},
    {.id = "urxvt", .name = "rxvt-unicode", .executable = "urxvt"},
    {.id = "gimp", .name = "GNU Image Manipulation Program", .executable = "gimp-2.10"},
};

struct MatchCase {
    std::string name;
    // Judging by the cases, the first string is the instance and the second the class.
    std::optional<WindowClass> windowClass;
    std::optional<std::string> executable;
    // None when no entry should match.
    std::optional<std::string> expectedId;
};

class MatchingEntryTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchingEntryTest, FindsTheEntryTheDesktopWouldFind) {
    const ProgramEntry* found = matchingDesktopEntry(entries, GetParam().windowClass, GetParam().executable);
    // Compares ids only, turning a null result into nullopt so that no-match cases compare
    // directly.
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, GetParam().expectedId);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MatchingEntryTest,
    testing::Values(
        // StartupWMClass wins over an entry named after the class.
        MatchCase{"StartupClassBeforeId", WindowClass{"urxvt", "URxvt"}, "urxvt", "my-terminal"},
        // ...and it is compared exactly.
        MatchCase{"StartupClassIsExact", WindowClass{"x", "urxvt"}, std::nullopt, "urxvt"},
        MatchCase{"StartupClassByInstance", WindowClass{"nautilus", "Org.gnome.Nautilus"}, std::nullopt,
                  "org.example.Files"},
        MatchCase{"IdIgnoringCase", WindowClass{"xterm", "XTerm"}, "xterm", "xterm"},
        // An exact id beats the last part of a reverse-domain id that comes first.
        MatchCase{"WholeIdBeforeLastPart", WindowClass{"writer", "Writer"}, std::nullopt, "writer"},
        MatchCase{"LastPartOfReverseDomainId", WindowClass{"files", "Nautilus"}, std::nullopt,
                  "org.gnome.Nautilus"},
        MatchCase{"ClassBeforeInstance", WindowClass{"xterm", "gimp"}, std::nullopt, "gimp"},
        MatchCase{"ByExecutableWhenNoClassMatches", WindowClass{"main", "Main"}, "gimp-2.10", "gimp"},
        MatchCase{"ByExecutableWithoutClass", std::nullopt, "xterm", "xterm"},
        MatchCase{"EmptyClassMatchesNothing", WindowClass{"", ""}, std::nullopt, std::nullopt},
        MatchCase{"Unknown", WindowClass{"foo", "Foo"}, "foo", std::nullopt},
        MatchCase{"NothingKnown", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(ApplicationIdentityTest, TakesTheEntryThenTheClassThenTheExecutable) {
    EXPECT_EQ(applicationIdentity(&entries[2], WindowClass{"nautilus", "Nautilus"}, "nautilus", "Home"),
              (ApplicationIdentity{"org.gnome.Nautilus", "Files"}));
    // Without an entry, the class gives both id and name, then the instance when the class is
    // empty, then the executable when there is no class; the title is not used for these.
    EXPECT_EQ(applicationIdentity(nullptr, WindowClass{"foo", "Foo"}, "foo-bin", "Foo: a.txt"),
              (ApplicationIdentity{"Foo", "Foo"}));
    EXPECT_EQ(applicationIdentity(nullptr, WindowClass{"foo", ""}, "foo-bin", ""),
              (ApplicationIdentity{"foo", "foo"}));
    EXPECT_EQ(applicationIdentity(nullptr, std::nullopt, "foo-bin", ""),
              (ApplicationIdentity{"foo-bin", "foo-bin"}));
    // All inputs empty give a default-constructed identity.
    EXPECT_EQ(applicationIdentity(nullptr, WindowClass{"", ""}, "", ""), ApplicationIdentity{});
}

// A Wayland client without a desktop entry is known by its application id, which is no name for people.
TEST(ApplicationIdentityTest, AReverseDomainClassIsNamedByTheTitleElseItsLastPart) {
    const WindowClass weston{"", "org.freedesktop.weston.wayland-terminal"};
    EXPECT_EQ(applicationIdentity(nullptr, weston, "weston-terminal", "Wayland Terminal"),
              (ApplicationIdentity{"org.freedesktop.weston.wayland-terminal", "Wayland Terminal"}));
    // Without a title, the name falls back to the part after the last dot.
    EXPECT_EQ(applicationIdentity(nullptr, weston, "weston-terminal", ""),
              (ApplicationIdentity{"org.freedesktop.weston.wayland-terminal", "wayland-terminal"}));
    EXPECT_EQ(applicationIdentity(nullptr, WindowClass{"", "Mozilla Firefox.Beta.x"}, "firefox", "Start Page"),
              (ApplicationIdentity{"Mozilla Firefox.Beta.x", "Mozilla Firefox.Beta.x"}))
        << "a class with spaces is a name";
}

} // namespace
} // namespace quillmere
