#include "platform/x11/PanelWindowGeometry.h"

#include <cmath>
#include <utility>

namespace quillmere {

PixelRect panelWindowRect(const Rect& frame) {
    const auto left = static_cast<int>(std::round(frame.minX()));
    const auto right = static_cast<int>(std::round(frame.maxX()));
    const auto top = static_cast<int>(std::round(frame.minY()));
    const auto bottom = static_cast<int>(std::round(frame.maxY()));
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

std::vector<PixelRect> opaqueRectangles(const Image& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
        return {};
    const auto runsOf = [&](int row) {
        std::vector<std::pair<int, int>> runs;
        const std::uint8_t* pixel = picture.rgba.data() + static_cast<std::size_t>(row) * picture.width * 4;
        for (int column = 0; column < picture.width;) {
            if (pixel[column * 4 + 3] < 128) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < picture.width && pixel[column * 4 + 3] >= 128)
                ++column;
            runs.emplace_back(start, column - start);
        }
        return runs;
    };
    std::vector<PixelRect> rectangles;
    std::vector<std::pair<int, int>> band;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto& [x, width] : band)
            rectangles.push_back({x, bandTop, width, bottom - bandTop});
    };
    for (int row = 0; row < picture.height; ++row) {
        auto runs = runsOf(row);
        if (row > 0 && runs == band)
            continue;
        closeBand(row);
        band = std::move(runs);
        bandTop = row;
    }
    closeBand(picture.height);
    return rectangles;
}

} // namespace quillmere
