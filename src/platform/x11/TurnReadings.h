#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/x11/X11Connection.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quillmere {

// One value of the managed windows, as read in one turn of the main queue. The first asked for in a turn
// reads those of every managed window with it, in one round trip, and the turn's end forgets them: laying
// out many windows waits for the server once, not once a window. Within a turn the values are what the
// server said at its first read, as the events handled so far tell of the windows; an event that says a
// window's value changed reads it again or forgets it.
template <class Value>
class TurnReadings {
  public:
    // Reads the values of the windows together, none for a window whose read failed.
    using Read = std::function<std::vector<std::optional<Value>>(std::span<const XWindow> windows)>;

    TurnReadings(MainQueue& queue, Read read) : queue_(queue), read_(std::move(read)) {}
    TurnReadings(const TurnReadings&) = delete;
    TurnReadings& operator=(const TurnReadings&) = delete;

    // The window's value; `managed` gives the windows read with the first one asked for in a turn.
    std::optional<Value> value(XWindow window, const std::function<std::vector<XWindow>()>& managed) {
        if (!std::exchange(taken_, true)) {
            const std::vector<XWindow> windows = managed();
            const auto read = read_(windows);
            for (std::size_t index = 0; index < windows.size(); ++index)
                values_[windows[index]] = read[index];
            queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this] {
                values_.clear();
                taken_ = false;
            }));
        }
        auto found = values_.find(window);
        if (found == values_.end()) {
            const XWindow one[] = {window};
            found = values_.emplace(window, read_(one).front()).first;
        }
        return found->second;
    }

    // A value read afresh, kept for the rest of the turn.
    void renew(XWindow window, std::optional<Value> value) {
        if (taken_)
            values_[window] = std::move(value);
    }

    // The next ask reads the window again.
    void forget(XWindow window) { values_.erase(window); }

  private:
    MainQueue& queue_;
    Read read_;
    std::map<XWindow, std::optional<Value>> values_;
    bool taken_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
