#pragma once

#include "platform/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-object.h>
#include <memory>

namespace quillmere {

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPointer = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// A pixbuf that reads the picture's own pixels: the picture must outlive it.
PixbufPointer pixbufOf(const Image& image);
// The pixbuf's pixels as a picture; a pixbuf without alpha is opaque.
Image imageOf(const GdkPixbuf& pixbuf);

} // namespace quillmere
