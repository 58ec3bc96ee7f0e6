#pragma once

#include "platform/Image.h"

#include <optional>

namespace quillmere {

// The picture drawn again at another size in pixels, every source pixel weighed by the area it covers
// (GdkPixbuf's bilinear filter), so that small previews of text stay smooth rather than speckled. None for
// an empty picture or size.
std::optional<Image> scaledImage(const Image& image, int width, int height);

} // namespace quillmere
