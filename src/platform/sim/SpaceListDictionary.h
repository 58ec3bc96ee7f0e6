#pragma once

#include "core/PropertyList.h"
#include "platform/SpaceLists.h"

namespace quillmere {

// Reads the Space list in the window server's own form: an array of display dictionaries, each with
// "Display Identifier", "Spaces" (dictionaries with "ManagedSpaceID" and "type", 0 for a Desktop) and
// "Current Space". Never fails: an ill-typed answer reads as no displays, an ill-typed Space list as no
// Spaces, and entries without an identifier or a Space without an id are left out.
SpaceLists readSpaceListDictionary(const PropertyList& answer);

} // namespace quillmere
