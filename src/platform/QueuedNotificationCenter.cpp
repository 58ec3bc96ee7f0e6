/*
 * Keeps observers in a map keyed by tokens that only grow. post queues one zero-delay task per
 * matching observer, each holding the token and its own copy of the notification, wrapped by the
 * center's lifetime_. When the task runs it looks the token up again, so an observer removed in
 * between is skipped. deliverNow calls the matching blocks at once instead.
 */
#include "platform/QueuedNotificationCenter.h"

#include <vector>

namespace quillmere {

ObserverToken QueuedNotificationCenter::addObserver(WorkspaceNotificationName name,
                                                    std::function<void()> block) {
    // Wraps the argument-less block, so that both overloads share one map and one delivery path.
    return addObserver(name, [block = std::move(block)](const WorkspaceNotification&) { block(); });
}

ObserverToken QueuedNotificationCenter::addObserver(WorkspaceNotificationName name,
                                                    std::function<void(const WorkspaceNotification&)> block) {
    // Tokens start at 1 and never repeat.
    const std::uint64_t token = nextObserver_++;
    observers_.emplace(token, Observer{name, std::move(block)});
    return {token};
}

void QueuedNotificationCenter::removeObserver(ObserverToken token) {
    // Erasing an unknown or already removed token does nothing.
    observers_.erase(token.value);
}

void QueuedNotificationCenter::post(WorkspaceNotificationName name,
                                    std::optional<RunningApplication> application) {
    // Map order follows the tokens, so tasks are queued in the order the observers were added.
    for (const auto& [token, observer] : observers_) {
        if (observer.name != name)
            continue;
        queue_.after(MainQueue::Duration::zero(),
                     lifetime_.guarded(
                         [this, token, notification = WorkspaceNotification{name, application}] {
                             const auto found = observers_.find(token);
                             if (found == observers_.end())
                                 return;
                             // A copy, because the block may remove its own observer.
                             const auto block = found->second.block;
                             block(notification);
                         }));
    }
}

void QueuedNotificationCenter::deliverNow(WorkspaceNotificationName name) {
    const WorkspaceNotification notification{name, std::nullopt};
    // Tokens are collected first, because a block may change the map while it is being walked.
    // Observers added during the call are therefore not called.
    std::vector<std::uint64_t> tokens;
    for (const auto& [token, observer] : observers_)
        if (observer.name == name)
            tokens.push_back(token);
    for (const std::uint64_t token : tokens)
        // Looked up again, because an observer may remove another.
        if (const auto found = observers_.find(token); found != observers_.end()) {
            const auto block = found->second.block;
            block(notification);
        }
}

} // namespace quillmere
