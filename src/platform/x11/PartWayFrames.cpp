#include "platform/x11/PartWayFrames.h"

namespace quillmere {

bool PartWayFrames::partWay(XWindow client, const Rect& frame, const std::optional<Rect>& frameWindow) {
    if (!frameWindow)
        return false;
    const bool fits = frame.minX() >= frameWindow->minX() && frame.minY() >= frameWindow->minY() &&
                      frame.maxX() <= frameWindow->maxX() && frame.maxY() <= frameWindow->maxY();
    if (!fits && fitting_.contains(client))
        return true;
    if (fits)
        fitting_.insert(client);
    return false;
}

} // namespace quillmere
