#include "platform/x11/PanelWindowGeometry.h"

#include <cmath>

namespace quillmere {

PixelRect panelWindowRect(const Rect& frame, double firstScreenHeight) {
    const auto left = static_cast<int>(std::round(frame.minX()));
    const auto right = static_cast<int>(std::round(frame.maxX()));
    const auto top = static_cast<int>(std::round(firstScreenHeight - frame.maxY()));
    const auto bottom = static_cast<int>(std::round(firstScreenHeight - frame.minY()));
    return {left, top, right - left, bottom - top};
}

std::vector<PixelRect> outlineRectangles(int width, int height, int lineWidth) {
    if (width <= 0 || height <= 0 || lineWidth <= 0)
        return {};
    if (2 * lineWidth >= width || 2 * lineWidth >= height)
        return {{0, 0, width, height}};
    const int sides = height - 2 * lineWidth;
    return {{0, 0, width, lineWidth},
            {0, lineWidth, lineWidth, sides},
            {width - lineWidth, lineWidth, lineWidth, sides},
            {0, height - lineWidth, width, lineWidth}};
}

} // namespace quillmere
