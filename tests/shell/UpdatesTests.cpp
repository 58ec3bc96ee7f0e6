/*
 * Tests update handling: which channel a stored preference selects and which extra channels it
 * admits, how the built version is shown, where an update check is offered, and when Updates calls
 * its Updater. RecordingUpdater answers both queries from fields the test sets and counts
 * checkForUpdates calls. The last test runs Updates over a PackageUpdater, which reports through
 * the callback it was given instead of checking.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "shell/PackageUpdater.h"
#include "shell/Updates.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(UpdateChannel, OnlyAnExactlyStoredChannelWidensWhatIsAccepted) {
    struct Case {
        std::optional<std::string> stored;
        Channel channel;
        std::set<std::string> accepted;
    };
    // Matching is exact: a capitalised or unknown name, like no stored value, falls back to
    // stable, which admits no extra channels; nightly also admits beta.
    const Case cases[] = {
        {std::nullopt, Channel::stable, {}},     {"stable", Channel::stable, {}},
        {"Beta", Channel::stable, {}},           {"weekly", Channel::stable, {}},
        {"beta", Channel::beta, {"beta"}},       {"nightly", Channel::nightly, {"beta", "nightly"}},
    };
    ManualMainQueue queue;
    for (const Case& test : cases) {
        // A fresh SimulatedDesktop per case, so no stored string carries over from the case
        // before; all share one queue.
        SimulatedDesktop defaults(queue);
        if (test.stored)
            defaults.setString(updateChannelKey, *test.stored);
        EXPECT_EQ(currentChannel(defaults), test.channel) << test.stored.value_or("unset");
        EXPECT_EQ(allowedChannels(currentChannel(defaults)), test.accepted) << test.stored.value_or("unset");
    }
    EXPECT_EQ(channelTitle(Channel::nightly), "Nightly");
}

TEST(UpdateVersion, NamesTheBuildElseThePackageElseSaysUnbundled) {
    // A build number wins when there is a version; without one the package version is named; with
    // no version at all the build is unbundled, even if a build number is set.
    const struct {
        BuiltVersion built;
        std::string_view shown;
    } cases[] = {
        {{"2.0", "300", ""}, "2.0 (300)"},
        {{"2.0", "300", "2.0"}, "2.0 (300)"},
        {{"2.0", "", "2.0"}, "2.0 (package 2.0)"},
        {{"2.0", "", ""}, "Unbundled build"},
        {{"", "300", ""}, "Unbundled build"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(versionText(test.built), test.shown) << test.built.build << "/" << test.built.package;
}

TEST(UpdateCheck, IsOfferedOnlyWhereUpdatesDoNotComeWithThePackage) {
    EXPECT_TRUE(offersUpdateCheck(DesktopWords::mac));
    EXPECT_FALSE(offersUpdateCheck(DesktopWords::linuxDesktop));
}

class RecordingUpdater final : public Updater {
  public:
    bool sessionInProgress() const override { return inProgress; }
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checks; }

    bool inProgress = false;
    bool canCheck = false;
    int checks = 0;
};

TEST(Updates, ChecksOnlyWhileASessionRunsOrACheckMayStart) {
    struct Case {
        bool inProgress;
        bool canCheck;
        int checks;
    };
    // A check runs when a session is already in progress or a new one may start, and not when
    // neither holds; each such case makes exactly one call.
    for (const Case test : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 1}}) {
        RecordingUpdater updater;
        updater.inProgress = test.inProgress;
        updater.canCheck = test.canCheck;
        Updates(updater).check();
        EXPECT_EQ(updater.checks, test.checks) << test.inProgress << test.canCheck;
    }
}

TEST(Updates, APackagedInstallationSaysWhereUpdatesComeFrom) {
    std::vector<std::string> told;
    // The callback collects every text the updater reports, so the test can require exactly one
    // message.
    PackageUpdater updater([&](const std::string& text) { told.push_back(text); });
    Updates(updater).check();
    EXPECT_EQ(told, std::vector<std::string>{
                        "Updates come with the package Quillmere was installed from; there is no update check here."});
}

} // namespace
} // namespace quillmere
