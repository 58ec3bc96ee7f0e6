/*
 * Gives Google Test readable printers for the program's geometry, trees, commands, outcomes,
 * regions and key chords, so failed expectations show text instead of raw bytes; Google Test finds
 * each PrintTo overload in the value's namespace.
 */
#pragma once

#include "core/BSPTree.h"
#include "core/Command.h"
#include "core/CommandOutcome.h"
#include "core/Geometry.h"
#include "core/KeyChord.h"
#include "core/RegionText.h"
#include "support/Trees.h"

#include <ostream>

namespace quillmere {

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
         << rect.size.height << ")";
}

inline void PrintTo(const Node& node, std::ostream* out) { *out << trees::describe(node); }

inline void PrintTo(const BSPTree& tree, std::ostream* out) {
    // A tree without a root prints as "empty" rather than being dereferenced.
    if (tree.root)
        PrintTo(*tree.root, out);
    else
        *out << "empty";
}

// Shows which alternative the command's variant holds, by its index, beside its text.
inline void PrintTo(const Command& command, std::ostream* out) {
    *out << "Command #" << command.value.index() << " \"" << command.text() << "\"";
}

// The refusal is read only when the outcome is not done.
inline void PrintTo(const CommandOutcome& outcome, std::ostream* out) {
    *out << (outcome.done() ? "carried out" : "refused: " + outcome.refusal()->text());
}

inline void PrintTo(const Region& region, std::ostream* out) { *out << "Region \"" << text(region) << "\""; }

inline void PrintTo(const KeyChord& chord, std::ostream* out) { *out << "KeyChord \"" << chord.text() << "\""; }

} // namespace quillmere
