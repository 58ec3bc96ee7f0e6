#pragma once

#include "platform/Events.h"
#include "platform/MainQueue.h"

#include <map>
#include <optional>

namespace quillmere {

// When the user's hand last gave the desktop input of each kind, as the desktop tells it, which answers how
// long ago that was (Events::secondsSinceLastEventType). Input of a kind the desktop does not tell (an idle
// time, which any key, button or motion resets) stands for every kind.
class UserInputTimes {
  public:
    void came(EventType type, MainQueue::Instant at);
    void cameOfSomeKind(MainQueue::Instant at);
    // How long before `now` input of that type last came; the largest double when none is known to have.
    double secondsSince(EventType type, MainQueue::Instant now) const;

  private:
    std::map<EventType, MainQueue::Instant> last_;
    std::optional<MainQueue::Instant> ofSomeKind_;
};

} // namespace quillmere
