/*
 * Keeps, per observer id, a process id, a callback and a set of (element id, notification) pairs,
 * and delivers notifications to matching observers. `observer` registers a fresh id and returns a
 * handle whose add and remove edit that registration and whose destruction erases it. `listening`
 * finds the observers of a process that registered on any given element. `tell` calls one
 * observer's callback, and `tellAll` combines the two while the owning object lives.
 */
#include "platform/AXObserverRegistry.h"

namespace quillmere {

class AXObserverRegistry::Observer final : public AXObserver {
  public:
    Observer(AXObserverRegistry& registry, ObserverId id)
        : registry_(registry), alive_(registry.lifetime_.watch()), id_(id) {}
    ~Observer() override {
        // If the registry is already gone, `registry_` must not be touched, so the erase is
        // skipped.
        if (alive_.alive())
            registry_.registrations_.erase(id_);
    }

    AXError add(AXElement element, AXNotification notification) override {
        if (!alive_.alive())
            return AXError::failure;
        Registration& registration = registry_.registrations_.at(id_);
        // The admission check runs first; any non-success result is returned unchanged and nothing
        // is recorded.
        if (const AXError refused = registry_.admission_(element, registration.pid);
            refused != AXError::success)
            return refused;
        // A duplicate pair is not inserted. Adding (element 7, moved) twice gives success and then
        // `notificationAlreadyRegistered`.
        const bool added = registration.notifications.emplace(element.id(), notification).second;
        return added ? AXError::success : AXError::notificationAlreadyRegistered;
    }

    AXError remove(AXElement element, AXNotification notification) override {
        if (!alive_.alive())
            return AXError::failure;
        const auto erased =
            registry_.registrations_.at(id_).notifications.erase({element.id(), notification});
        return erased ? AXError::success : AXError::notificationNotRegistered;
    }

  private:
    AXObserverRegistry& registry_;
    LifetimeGuard::Watch alive_;
    ObserverId id_;
};

AXObserverRegistry::AXObserverRegistry(Admission admission) : admission_(std::move(admission)) {}

std::unique_ptr<AXObserver> AXObserverRegistry::observer(std::int32_t pid, Accessibility::Callback callback) {
    // Ids come from an ever-increasing counter, so a destroyed observer's id is not handed out
    // again.
    const ObserverId id = next_++;
    registrations_.emplace(id, Registration{pid, std::move(callback), {}});
    return std::make_unique<Observer>(*this, id);
}

std::vector<AXObserverRegistry::Listener>
AXObserverRegistry::listening(std::int32_t pid, AXNotification notification,
                              std::initializer_list<AXElement> elements) const {
    std::vector<Listener> found;
    for (const auto& [id, registration] : registrations_) {
        if (registration.pid != pid)
            continue;
        // Elements are tried in list order, and the break yields at most one listener per
        // observer. An observer registered for the notification on both the application and the
        // window is listed once, on the application.
        for (const AXElement element : elements)
            if (registration.notifications.contains({element.id(), notification})) {
                found.push_back({id, element});
                break;
            }
    }
    return found;
}

bool AXObserverRegistry::listens(const Listener& listener, AXNotification notification) const {
    const auto found = registrations_.find(listener.observer);
    // Gives false once the observer's handle has been destroyed, as its registration is then
    // erased.
    return found != registrations_.end() &&
           found->second.notifications.contains({listener.registeredOn.id(), notification});
}

void AXObserverRegistry::tell(ObserverId observer, AXElement about, AXNotification notification) const {
    const auto found = registrations_.find(observer);
    if (found == registrations_.end())
        return;
    // A copy, because the callback may destroy its own observer and with it the registration.
    const Accessibility::Callback callback = found->second.callback;
    callback(about, notification);
}

bool AXObserverRegistry::tellAll(std::int32_t pid, AXNotification notification, AXElement application,
                                 AXElement window, const LifetimeGuard& owner) const {
    // The listeners are collected before any callback runs, so callbacks that add or destroy
    // observers do not change this pass. Each callback is given the window, even if the
    // registration was on the application.
    const auto listeners = listening(pid, notification, {application, window});
    const auto alive = owner.watch();
    for (const Listener& listener : listeners) {
        // A callback may destroy the owner. Delivery then stops and `false` reports it.
        if (!alive.alive())
            return false;
        tell(listener.observer, window, notification);
    }
    // `true` only if the owner is still alive after the last callback.
    return alive.alive();
}

} // namespace quillmere
