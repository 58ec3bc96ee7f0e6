/*
 * Checks the two general sections of the Settings window through their Qt widgets. The updates
 * section reads and stores the update channel in simulated defaults, calls the check it is given
 * and shows a sheet of licence texts. The command-line section installs the command through an
 * administrator runner into a folder under a temporary home. Each updates test builds its own
 * queue and simulated defaults, while the command-line fixture writes two executable scripts, one
 * at an installed program's place and one in a build folder, and shows a section over either of
 * them.
 */
#include "app/CommandLineSection.h"
#include "app/UpdatesSection.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "shell/Updates.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

TEST(UpdatesSection, ShowsTheVersionKeepsTheChannelAndChecks) {
    ManualMainQueue queue;
    SimulatedDesktop defaults(queue);
    // The stored channel picks the combo's entry, so Nightly is shown among three.
    defaults.setString(updateChannelKey, "nightly");
    int checks = 0;
    UpdatesSection section(defaults, [&] { ++checks; }, "2.0 (300)", "The licences");
    EXPECT_EQ(section.version()->text(), "2.0 (300)");
    EXPECT_EQ(section.channel()->currentText(), "Nightly");
    EXPECT_EQ(section.channel()->count(), 3);

    // Activating the entry at index 1 stores beta in the defaults.
    section.channel()->activated(1);
    EXPECT_EQ(defaults.string(updateChannelKey), "beta");
    // The button calls the check it was given, exactly once.
    section.checkButton()->click();
    EXPECT_EQ(checks, 1);

    ASSERT_NE(section.acknowledgementsButton(), nullptr);
    section.acknowledgementsButton()->click();
    ASSERT_NE(section.acknowledgementsSheet(), nullptr);
    EXPECT_TRUE(section.acknowledgementsSheet()->isVisible());
    EXPECT_EQ(section.acknowledgementsSheet()->findChild<QPlainTextEdit*>()->toPlainText(), "The licences");
    section.acknowledgementsSheet()->close();
}

TEST(UpdatesSection, WithoutAcknowledgementsHasNoRowForThem) {
    ManualMainQueue queue;
    SimulatedDesktop defaults(queue);
    // With no channel stored, Stable is shown, and no acknowledgements text means no button for
    // them.
    UpdatesSection section(defaults, [] {}, "Unbundled build", std::nullopt);
    EXPECT_EQ(section.acknowledgementsButton(), nullptr);
    EXPECT_EQ(section.channel()->currentText(), "Stable");
}

// Where updates come with the package there is no channel to pick and nothing to check.
TEST(UpdatesSection, WithoutACheckShowsTheVersionAlone) {
    ManualMainQueue queue;
    SimulatedDesktop defaults(queue);
    // An empty check callback leaves no channel and no button, while the acknowledgements still
    // get theirs.
    UpdatesSection section(defaults, {}, "0.1.0 (package 0.1.0)", "The licences");
    EXPECT_EQ(section.version()->text(), "0.1.0 (package 0.1.0)");
    EXPECT_EQ(section.channel(), nullptr);
    EXPECT_EQ(section.checkButton(), nullptr);
    EXPECT_EQ(section.findChildren<QComboBox*>().size(), 0);
    EXPECT_NE(section.acknowledgementsButton(), nullptr);
}

TEST(UpdatesSection, TheApplicationCarriesTheLicencesOfWhatItIsBuiltWith) {
    // Read from what the build bundles; each named licence must appear in it.
    const auto text = UpdatesSection::bundledAcknowledgements();
    ASSERT_TRUE(text);
    for (const char* name : {"GNU LESSER GENERAL PUBLIC LICENSE", "Niels Lohmann", "UNICODE, INC. LICENSE"})
        EXPECT_TRUE(text->contains(name)) << name;
}

// The section over a front executable installed in "~/.local/bin" of a home folder, or built in "~/build".
class CommandLineSectionTest : public testing::Test {
  protected:
    CommandLineSectionTest() {
        for (const fs::path& program : {installed(), built()}) {
            fs::create_directories(program.parent_path());
            files::write(program, "#!/bin/sh\n");
            // Owner-only read, write and execute permissions on a shell script, so it counts as an
            // executable.
            fs::permissions(program, fs::perms::owner_all);
        }
    }

    fs::path installed() const { return home / ".local" / "bin" / "quillmere"; }
    fs::path built() const { return home / "build" / "quillmere"; }

    // Shown, with the command in the folder given.
    std::unique_ptr<CommandLineSection> section(const fs::path& front, const fs::path& folder,
                                                DesktopWords words = DesktopWords::mac) {
        // The administrator runner returns nullopt for every call, and the destination is
        // quillmere inside the given folder.
        auto made = std::make_unique<CommandLineSection>(
            CommandLineSettings({.frontExecutable = front.string(),
                                 .homeFolder = home.path().string(),
                                 .runAsAdministrator = [](const auto&) { return std::nullopt; },
                                 .destination = (folder / "quillmere").string()}),
            home / "README.md", words);
        // Shown, so that isVisible reflects the section's own choices.
        made->show();
        return made;
    }

    TemporaryDirectory home;
};

TEST_F(CommandLineSectionTest, TextsAndButtonFollowTheState) {
    const auto installable = section(installed(), home / "links");
    EXPECT_EQ(installable->installButton()->text(), "Install Command…");
    EXPECT_TRUE(installable->installButton()->isEnabled());
    EXPECT_FALSE(installable->stateLine()->isVisible());
    EXPECT_FALSE(installable->message()->isVisible());

    // Installing into home/links changes the button to Installed and disables it, while the state
    // line names /usr/local/bin.
    installable->installButton()->click();
    EXPECT_EQ(installable->installButton()->text(), "Installed");
    EXPECT_FALSE(installable->installButton()->isEnabled());
    EXPECT_EQ(installable->stateLine()->text(), "Installed at /usr/local/bin/quillmere");
    EXPECT_TRUE(installable->stateLine()->isVisible());

    fs::remove(home / "links" / "quillmere");
    files::write(home / "links" / "quillmere", "mine");
    // A plain file now stands where the link was; after reload the button stays disabled and the
    // state line says that the path already exists.
    installable->reload();
    EXPECT_FALSE(installable->installButton()->isEnabled());
    EXPECT_TRUE(installable->stateLine()->text().startsWith("/usr/local/bin/quillmere already exists"));
}

TEST_F(CommandLineSectionTest, AFailedInstallStaysOnShowAndMayBeTriedAgain) {
    // A link to /sys as the destination folder, so the install cannot succeed.
    fs::create_directory_symlink("/sys", home / "refused");
    const auto refused = section(installed(), home / "refused");
    refused->installButton()->click();
    EXPECT_TRUE(refused->message()->isVisible());
    EXPECT_EQ(refused->message()->text(), "Could not install the command: pkexec is not installed.");
    // After the failure the message stays on show and the button stays enabled, so the install can
    // be tried again.
    EXPECT_TRUE(refused->installButton()->isEnabled());
}

// A Linux desktop's authentication agent asks for the password, not macOS.
TEST_F(CommandLineSectionTest, OnLinuxTheDesktopAsksForThePassword) {
    // Each set of words must produce exactly one label that names who asks for the password.
    for (const auto& [words, asker] : {std::pair{DesktopWords::mac, "macOS may ask"},
                                       std::pair{DesktopWords::linuxDesktop, "Your desktop may ask"}}) {
        const auto shown = section(installed(), home / "links", words);
        QStringList texts;
        for (const QLabel* label : shown->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_EQ(texts.filter(asker).size(), 1) << asker;
    }
}

TEST_F(CommandLineSectionTest, AProgramRunFromElsewhereIsNotOffered) {
    const auto fromBuild = section(built(), home / "links");
    // A program run from the build folder cannot install the command, and the section says to
    // install Quillmere first.
    EXPECT_FALSE(fromBuild->installButton()->isEnabled());
    EXPECT_EQ(fromBuild->stateLine()->text(), "Install Quillmere and open it from there before installing the command.");
    EXPECT_EQ(fromBuild->guideButton()->text(), "Command-line guide");
}

} // namespace
} // namespace quillmere
