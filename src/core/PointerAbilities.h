#pragma once

namespace quillmere {

// What a desktop lets a program do with the user's pointer, which decides whether the pointer can follow
// focus and focus the pointer.
struct PointerAbilities {
    // Move it for the user: not on KWin's Wayland session.
    bool moves = true;
    // Follow its moves: not on the Wayland sessions, where a program is told only of the windows dragged.
    bool followed = true;

    friend bool operator==(const PointerAbilities&, const PointerAbilities&) = default;
};

} // namespace quillmere
