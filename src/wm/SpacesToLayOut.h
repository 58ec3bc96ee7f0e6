#pragma once

#include "core/WindowId.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"

#include <functional>
#include <optional>
#include <set>

namespace quillmere {

// The Spaces whose layout the desktop's events of one turn of the main queue asked for, each laid out once
// when the turn's events are handled, however many of them touched it: two hundred windows closing at once
// cost one layout, not two hundred. Main thread only.
class SpacesToLayOut {
  public:
    SpacesToLayOut(MainQueue& queue, std::function<void(SpaceId)> layOut);
    ~SpacesToLayOut();
    SpacesToLayOut(const SpacesToLayOut&) = delete;
    SpacesToLayOut& operator=(const SpacesToLayOut&) = delete;

    // While one lives, layouts asked for are gathered rather than written.
    class Gathering {
      public:
        explicit Gathering(SpacesToLayOut& spaces) : spaces_(spaces) { ++spaces_.gatherers_; }
        ~Gathering() { --spaces_.gatherers_; }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

      private:
        SpacesToLayOut& spaces_;
    };

    bool gathering() const { return gatherers_ > 0; }
    void add(SpaceId space);
    // The Space was laid out since: its gathered layout is no longer needed.
    void written(SpaceId space);

  private:
    void layOutGathered();

    MainQueue& queue_;
    std::function<void(SpaceId)> layOut_;
    std::set<SpaceId> gathered_;
    std::optional<TaskToken> scheduled_;
    int gatherers_ = 0;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
