#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quillmere {

// Whether what was read from the X server still stands: until the turn of the main queue it was read in
// ends, or an event is dispatched, whichever comes first. Within that span nothing has told of a change,
// so what a layout of many windows asks is asked of the server once, not once a window.
class TurnValidity {
  public:
    // `eventsDispatched` counts the events dispatched so far.
    TurnValidity(MainQueue& queue, std::function<std::uint64_t()> eventsDispatched)
        : queue_(queue), eventsDispatched_(std::move(eventsDispatched)) {}
    explicit TurnValidity(X11Connection& connection)
        : TurnValidity(connection.queue(), [&connection] { return connection.eventsDispatched(); }) {}
    TurnValidity(const TurnValidity&) = delete;
    TurnValidity& operator=(const TurnValidity&) = delete;

    bool holds() const { return taken_ && eventsDispatched_() == events_; }

    // What was read just now stands from here.
    void taken() {
        events_ = eventsDispatched_();
        if (!std::exchange(taken_, true))
            queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this] { taken_ = false; }));
    }

  private:
    MainQueue& queue_;
    std::function<std::uint64_t()> eventsDispatched_;
    std::uint64_t events_ = 0;
    bool taken_ = false;
    LifetimeGuard lifetime_;
};

// One value read of the server, kept while that read stands.
template <class Value>
class TurnValue {
  public:
    explicit TurnValue(X11Connection& connection) : validity_(connection) {}

    // The value kept, else `read()`'s.
    template <class Read>
    const Value& get(Read read) {
        if (!validity_.holds()) {
            value_ = read();
            validity_.taken();
        }
        return value_;
    }

  private:
    TurnValidity validity_;
    Value value_{};
};

// One value of the managed windows, read for all of them at the first ask while none stands, in one round
// trip, and kept while that read stands; an event that says a window's value changed renews or forgets it.
template <class Value>
class TurnReadings {
  public:
    // Reads the values of the windows together, none for a window whose read failed.
    using Read = std::function<std::vector<std::optional<Value>>(std::span<const XWindow> windows)>;

    TurnReadings(MainQueue& queue, std::function<std::uint64_t()> eventsDispatched, Read read)
        : validity_(queue, std::move(eventsDispatched)), read_(std::move(read)) {}
    TurnReadings(X11Connection& connection, Read read)
        : TurnReadings(connection.queue(), [&connection] { return connection.eventsDispatched(); },
                       std::move(read)) {}
    TurnReadings(const TurnReadings&) = delete;
    TurnReadings& operator=(const TurnReadings&) = delete;

    // The window's value; `managed` gives the windows read with it when no read stands.
    std::optional<Value> value(XWindow window, const std::function<std::vector<XWindow>()>& managed) {
        if (!validity_.holds()) {
            values_.clear();
            const std::vector<XWindow> windows = managed();
            const auto read = read_(windows);
            for (std::size_t index = 0; index < windows.size(); ++index)
                values_[windows[index]] = read[index];
            validity_.taken();
        }
        auto found = values_.find(window);
        if (found == values_.end()) {
            const XWindow one[] = {window};
            found = values_.emplace(window, read_(one).front()).first;
        }
        return found->second;
    }

    // A value read afresh, kept while the read it joins stands.
    void renew(XWindow window, std::optional<Value> value) {
        if (validity_.holds())
            values_[window] = std::move(value);
    }

    // The next ask reads the window again.
    void forget(XWindow window) { values_.erase(window); }

  private:
    TurnValidity validity_;
    Read read_;
    std::map<XWindow, std::optional<Value>> values_;
};

// One value of the managed windows, read for all of them at the first ask in one round trip and kept across
// turns until the owner, told by the server's events, forgets a window's value (its property changed) or
// every value (the window list changed). For values that change only as events tell, unlike frames.
template <class Value> class KeptReadings {
  public:
    using Read = typename TurnReadings<Value>::Read;

    explicit KeptReadings(Read read) : read_(std::move(read)) {}
    KeptReadings(const KeptReadings&) = delete;
    KeptReadings& operator=(const KeptReadings&) = delete;

    // The window's value; `managed` gives the windows read with it when nothing is kept.
    std::optional<Value> value(XWindow window, const std::function<std::vector<XWindow>()>& managed) {
        if (values_.empty()) {
            const std::vector<XWindow> windows = managed();
            const auto read = read_(windows);
            for (std::size_t index = 0; index < windows.size(); ++index)
                values_[windows[index]] = read[index];
        }
        auto found = values_.find(window);
        if (found == values_.end()) {
            const XWindow one[] = {window};
            found = values_.emplace(window, read_(one).front()).first;
        }
        return found->second;
    }

    void forget(XWindow window) { values_.erase(window); }
    void forgetAll() { values_.clear(); }

  private:
    Read read_;
    std::map<XWindow, std::optional<Value>> values_;
};

} // namespace quillmere
