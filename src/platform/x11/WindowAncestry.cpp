#include "platform/x11/WindowAncestry.h"

#include <utility>

namespace quillmere {

const std::vector<XWindow>& WindowAncestry::of(XWindow client) const {
    static const std::vector<XWindow> none;
    const auto found = ancestors_.find(client);
    return found == ancestors_.end() ? none : found->second;
}

std::vector<XWindow> WindowAncestry::clientsUnder(XWindow ancestor) const {
    const auto found = clients_.find(ancestor);
    return found == clients_.end() ? std::vector<XWindow>{}
                                   : std::vector<XWindow>(found->second.begin(), found->second.end());
}

void WindowAncestry::learned(XWindow client, std::vector<XWindow> ancestors) {
    forget(client);
    for (XWindow ancestor : ancestors)
        clients_[ancestor].insert(client);
    ancestors_[client] = std::move(ancestors);
}

std::vector<XWindow> WindowAncestry::forget(XWindow client) {
    const auto found = ancestors_.find(client);
    if (found == ancestors_.end())
        return {};
    std::vector<XWindow> unused;
    for (XWindow ancestor : found->second) {
        const auto under = clients_.find(ancestor);
        under->second.erase(client);
        if (under->second.empty()) {
            clients_.erase(under);
            unused.push_back(ancestor);
        }
    }
    ancestors_.erase(found);
    return unused;
}

} // namespace quillmere
