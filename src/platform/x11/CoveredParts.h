#pragma once

#include "platform/Image.h"
#include "platform/x11/DrawablePixels.h"

#include <span>
#include <vector>

namespace quillmere {

// The parts of a window that the windows stacked above it cover, in the window's own pixels: each
// rectangle above (all in root coordinates, edges half-open) clipped to the window, in their order, the
// ones that miss it left out. They may overlap one another.
std::vector<PixelRect> coveredParts(const PixelRect& window, std::span<const PixelRect> above);

// The picture with the parts made transparent; what lies outside it is left alone.
void clearParts(Image& image, std::span<const PixelRect> parts);

} // namespace quillmere
