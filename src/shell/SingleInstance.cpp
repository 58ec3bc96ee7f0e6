/*
 * Decides at start-up whether this process runs, hands off to its own running variant, or yields
 * to a copy of another variant launched later. It takes the lock first, then compares copy
 * records, then asks earlier copies to quit, polls until they end and forces any that are left.
 * The lock, when taken, is moved into the returned role.
 */
#include "shell/SingleInstance.h"

#include "platform/Log.h"
#include "shell/entry/CommandSocket.h"
#include "shell/entry/RuntimeFolder.h"

#include <algorithm>
#include <vector>

namespace quillmere {
namespace {

struct OtherCopy {
    BuildVariant variant;
    CopyRecord record;
};

// Polls every handOverStep until all others have ended or handOverLimit has passed, about 50
// pauses at 5000 and 100 ms; an empty list returns at the first check.
void waitForOthers(const std::vector<OtherCopy>& others, RunningCopies& copies) {
    const auto handOver = copies.now();
    for (;;) {
        const bool allEnded =
            std::ranges::all_of(others, [&](const OtherCopy& other) { return copies.hasEnded(other.variant); });
        if (allEnded || copies.now() - handOver >= handOverLimit)
            return;
        copies.pause(handOverStep);
    }
}

} // namespace

StartRole settleRunningCopies(const std::filesystem::path& folder, BuildVariant own, CopyRecord self,
                              RunningCopies& copies) {
    auto lock = InstanceLock::take(lockFilePath(folder, own), self);
    if (!lock.ok() && lock.error().heldElsewhere) {
        log(LogLevel::default_, "already running, opening its Settings");
        // Its answer is not waited for: this process ends at once.
        CommandCall::place(commandSocketPath(folder, own), "settings");
        return {StartRole::Kind::secondLaunch, std::nullopt};
    }
    // A lock error not caused by another holder is logged, and start-up goes on to end in run with
    // no lock.
    if (!lock.ok())
        log(LogLevel::error, "cannot tell whether another copy runs: %{public}s", lock.error().description);

    std::vector<OtherCopy> others;
    for (BuildVariant variant : buildVariants)
        if (variant != own)
            if (const auto record = copies.running(variant))
                others.push_back({variant, *record});

    // Any later copy wins before anything is terminated, so a process that yields never asks
    // another copy to quit.
    for (const OtherCopy& other : others)
        if (other.record > self) {
            log(LogLevel::notice, "another copy opened after this one takes over");
            return {StartRole::Kind::yielded, std::nullopt};
        }
    for (const OtherCopy& other : others) {
        log(LogLevel::notice, "quitting the other copy, %{public}s", variantIdentifier(other.variant));
        copies.terminate(other.variant, other.record);
    }
    waitForOthers(others, copies);
    for (const OtherCopy& other : others)
        if (!copies.hasEnded(other.variant)) {
            log(LogLevel::error, "the other copy didn't quit; stopping it");
            copies.force(other.variant, other.record);
        }
    if (!lock.ok())
        return {StartRole::Kind::run, std::nullopt};
    return {StartRole::Kind::run, std::move(lock).value()};
}

} // namespace quillmere
