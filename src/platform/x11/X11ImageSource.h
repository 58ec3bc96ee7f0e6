#pragma once

#include "platform/ImageSource.h"

namespace quillmere {

// Picture files decoded with GdkPixbuf, which reads what the desktop reads (PNG, JPEG and the formats of
// its installed loaders). Only file URLs are read, and only a file's first image.
class X11ImageSource final : public ImageSource {
  public:
    std::optional<Image> thumbnail(const std::string& url, std::size_t index,
                                   const ThumbnailOptions& options) override;
};

} // namespace quillmere
