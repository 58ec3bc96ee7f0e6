#pragma once

#include "core/BSPTree.h"
#include "core/Geometry.h"

// The windows of the tests' tiling trees, named by letter, the holes a tree numbers from its first, and the
// areas the trees are laid out in.
namespace quillmere::trees {

inline constexpr WindowId A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8;
inline constexpr WindowId H0 = BSPTree::firstHole, H1 = H0 + 1, H2 = H0 + 2, H3 = H0 + 3;

inline const Rect area(0, 0, 1000, 600);
inline const Rect square(0, 0, 1000, 1000);

} // namespace quillmere::trees
