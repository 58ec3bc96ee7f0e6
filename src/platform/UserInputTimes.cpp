/*
 * Keeps the latest instant of each input type and one latest instant of unspecified kind.
 * secondsSince measures from whichever of the two is later.
 */
#include "platform/UserInputTimes.h"

#include <algorithm>
#include <limits>

namespace quillmere {

// An input told late, after one that came later, moves nothing back.
void UserInputTimes::came(EventType type, MainQueue::Instant at) {
    const auto [known, added] = last_.try_emplace(type, at);
    if (!added)
        known->second = std::max(known->second, at);
}

void UserInputTimes::cameOfSomeKind(MainQueue::Instant at) {
    // On the first call value_or(at) makes this store `at`.
    ofSomeKind_ = std::max(ofSomeKind_.value_or(at), at);
}

double UserInputTimes::secondsSince(EventType type, MainQueue::Instant now) const {
    std::optional<MainQueue::Instant> last = ofSomeKind_;
    if (const auto known = last_.find(type); known != last_.end())
        last = std::max(last.value_or(known->second), known->second);
    if (!last)
        return std::numeric_limits<double>::max();
    return std::chrono::duration<double>(now - *last).count();
}

} // namespace quillmere
