/*
 * Records installed applications by bundle identifier, a later setup replacing an earlier one, and
 * gathers, in request order, every URL asked of one application.
 */
#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

void SimulatedDesktop::install(const InstalledAppSetup& setup) {
    world_.installed.insert_or_assign(setup.bundleIdentifier, setup);
}

std::vector<std::string> SimulatedDesktop::openedURLs(std::string_view bundleIdentifier) const {
    std::vector<std::string> urls;
    for (const OpenRequest& request : world_.openRequests)
        if (request.app == bundleIdentifier)
            urls.insert(urls.end(), request.urls.begin(), request.urls.end());
    return urls;
}

} // namespace quillmere
