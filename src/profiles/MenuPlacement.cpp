/*
 * Places a popup below its anchor, or above when it would pass the bottom of the bounds, centred
 * horizontally on the anchor and then clamped into the bounds on both axes.
 */
#include "profiles/MenuPlacement.h"

#include <algorithm>

namespace quillmere {
namespace {

constexpr int menuGap = 4;

// Starting at 950 with length 100 in room 1000 from 0 gives min(950, 900) = 900. When the length
// exceeds the room, the lowest edge wins.
int clamped(int start, int length, int lowest, int room) {
    return std::max(lowest, std::min(start, lowest + room - length));
}

} // namespace

QRect menuPlacement(QSize menu, const QRect& anchor, const QRect& bounds) {
    // QRect's bottom is its last row, top plus height minus 1, hence the added 1.
    int top = anchor.bottom() + 1 + menuGap;
    if (top + menu.height() > bounds.bottom() + 1)
        top = anchor.top() - menuGap - menu.height();
    const int left = anchor.center().x() - menu.width() / 2;
    return QRect(QPoint(clamped(left, menu.width(), bounds.left(), bounds.width()),
                        clamped(top, menu.height(), bounds.top(), bounds.height())),
                 menu);
}

} // namespace quillmere
