#include "platform/x11/X11EventTaps.h"

#include "platform/x11/X11EventTap.h"

namespace quillmere {

std::unique_ptr<EventTap> X11EventTaps::createTap(EventTapLocation, EventTapPlacement, EventTapOptions options,
                                                  EventMask mask, EventTapCallback callback) {
    // No tap when raw pointer events are unavailable; location and placement are ignored, and only
    // the default option lets a tap swallow.
    if (!pointer_.available())
        return nullptr;
    return std::make_unique<X11EventTap>(connection_, pointer_, mask, std::move(callback),
                                         options == EventTapOptions::defaultTap);
}

} // namespace quillmere
