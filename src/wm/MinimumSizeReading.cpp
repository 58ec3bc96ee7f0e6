/*
 * Turns a frame read back after a write into a raised minimum size. It rejects readings larger
 * than the area and readings that still show the frame from before the write or from the earlier
 * write.
 */
#include "wm/MinimumSizeReading.h"

#include <algorithm>

namespace quillmere {

std::optional<Size> taughtMinimumSize(const MinimumSizeReading& reading, Size learned, const Rect& area) {
    const Rect& actual = reading.actual;
    if (actual.width() > area.width() + refusalTolerance ||
        actual.height() > area.height() + refusalTolerance)
        return std::nullopt;
    // A frame that already matched the asked one before the write can look unchanged without
    // lagging, so the stale checks are skipped.
    const bool wasInPlace = reading.before && reading.before->integral() == reading.asked.integral();
    if (!wasInPlace && ((reading.before && actual == *reading.before) ||
                        (reading.earlierWrite && actual.integral() == reading.earlierWrite->integral())))
        return std::nullopt;
    // Each axis is raised only where the actual size exceeds the asked size by more than the
    // tolerance. With 400 asked, 300 learned and 420 actual, the result is 420; at 400.5 actual it
    // stays 300.
    const Size raised{actual.width() > reading.asked.width() + refusalTolerance
                          ? std::max(actual.width(), learned.width)
                          : learned.width,
                      actual.height() > reading.asked.height() + refusalTolerance
                          ? std::max(actual.height(), learned.height)
                          : learned.height};
    if (raised.width <= learned.width && raised.height <= learned.height)
        return std::nullopt;
    return raised;
}

} // namespace quillmere
