#pragma once

#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quillmere {

// Who observes which notifications of which elements on one desktop, and the telling of them. Each desktop
// decides which elements may be registered and when a notification is told; the bookkeeping is shared.
class AXObserverRegistry {
  public:
    using ObserverId = std::uint64_t;
    // Whether an observer of the process may register the element: success, or why not.
    using Admission = std::function<AXError(AXElement element, std::int32_t pid)>;
    // An observer registered on one element.
    struct Listener {
        ObserverId observer = 0;
        AXElement registeredOn;
    };

    explicit AXObserverRegistry(Admission admission);

    std::unique_ptr<AXObserver> observer(std::int32_t pid, Accessibility::Callback callback);

    // The observers of the process that registered the notification on any of the elements (a window and its
    // application), each once, in the order they were made.
    std::vector<Listener> listening(std::int32_t pid, AXNotification notification,
                                    std::initializer_list<AXElement> elements) const;
    // False once the observer is gone or has removed the registration, as may happen before a notification
    // that is told later arrives.
    bool listens(const Listener& listener, AXNotification notification) const;
    // Calls the observer if it is still there. The callback may destroy its own observer.
    void tell(ObserverId observer, AXElement about, AXNotification notification) const;
    // Tells every observer of the process that registered the notification on the window or on its
    // application, at once. A callback may end observers, so each is looked up again before it is called,
    // and may destroy `owner`, which holds this registry: false once it did.
    bool tellAll(std::int32_t pid, AXNotification notification, AXElement application, AXElement window,
                 const LifetimeGuard& owner) const;

  private:
    class Observer;
    struct Registration {
        std::int32_t pid = 0;
        Accessibility::Callback callback;
        std::set<std::pair<std::uint64_t, AXNotification>> notifications;
    };

    Admission admission_;
    std::map<ObserverId, Registration> registrations_;
    ObserverId next_ = 1;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
