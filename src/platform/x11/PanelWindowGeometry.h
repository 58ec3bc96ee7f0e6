#pragma once

#include "core/Geometry.h"
#include "platform/Image.h"
#include "platform/x11/DrawablePixels.h"

#include <vector>

namespace quillmere {

// A panel's frame as its window's rectangle on the root window, each edge rounded to a whole pixel, so that
// panels that touch keep touching.
PixelRect panelWindowRect(const Rect& frame);

// A frame `lineWidth` pixels wide along the edges of a window of the size, as rectangles that do not
// overlap, from top to bottom and left to right (the order SHAPE calls YX-banded): the top row across the
// whole width, the sides, the bottom row. A window too small to leave a hole is filled whole; an empty one
// has no rectangle.
std::vector<PixelRect> outlineRectangles(int width, int height, int lineWidth);

// The pixels of the picture that are at least half opaque, which a window shaped to them shows where a
// server without a compositing manager can show nothing partly: rectangles one run of such pixels wide,
// rows whose runs are alike joined into one band, YX-banded.
std::vector<PixelRect> opaqueRectangles(const Image& picture);

} // namespace quillmere
