/*
 * Decodes the raw cardinals of the frame-extent and size-hint properties and converts between a
 * client rectangle and the frame around it. It also judges from a window's type list, transience
 * and override-redirect flag whether it is a standard window.
 */
#include "platform/x11/X11WindowHints.h"

namespace quillmere {

FrameExtents FrameExtents::decode(std::span<const std::uint32_t> cardinals) {
    // Fewer than four items, as for an unframed window, give all-zero extents, so outer and client
    // return the rectangle unchanged.
    if (cardinals.size() < 4)
        return {};
    return {static_cast<double>(cardinals[0]), static_cast<double>(cardinals[1]),
            static_cast<double>(cardinals[2]), static_cast<double>(cardinals[3])};
}

Rect FrameExtents::outer(const Rect& client) const {
    // For example, left 2, right 2, top 30 and bottom 2 around a client at (100, 100, 800, 600)
    // give (98, 70, 804, 634); client() undoes this exactly.
    return {client.origin.x - left, client.origin.y - top, client.size.width + left + right,
            client.size.height + top + bottom};
}

Rect FrameExtents::client(const Rect& outer) const {
    return {outer.origin.x + left, outer.origin.y + top, outer.size.width - left - right,
            outer.size.height - top - bottom};
}

Size FrameExtents::outer(Size client) const {
    return {client.width + left + right, client.height + top + bottom};
}

FrameExtents FrameExtents::lessShadow(const FrameExtents& shadow) const {
    // Each side is subtracted on its own, so a shadow wider than the decorations leaves that side
    // negative.
    return {left - shadow.left, right - shadow.right, top - shadow.top, bottom - shadow.bottom};
}

SizeHints SizeHints::decode(std::span<const std::uint32_t> cardinals) {
    constexpr std::uint32_t programMinimum = 1u << 4, programMaximum = 1u << 5, programBase = 1u << 8;
    SizeHints hints;
    // Nine items reach the maximum size at indexes 7 and 8; the base size at 15 and 16 needs
    // seventeen.
    if (cardinals.size() < 9)
        return hints;
    const std::uint32_t flags = cardinals[0];
    const auto size = [&](std::size_t at) {
        return Size{static_cast<double>(cardinals[at]), static_cast<double>(cardinals[at + 1])};
    };
    // A program-set minimum wins; the base size is used only when that flag is clear and the
    // property is long enough.
    if (flags & programMinimum)
        hints.minimum = size(5);
    else if (flags & programBase && cardinals.size() >= 17)
        hints.minimum = size(15);
    if (flags & programMaximum)
        hints.maximum = size(7);
    return hints;
}

bool WindowKind::standard(XAtom normal) const {
    // Override-redirect and transient windows are never standard, whatever type they name.
    if (overrideRedirect || transient)
        return false;
    // Only the first, most wanted type decides.
    return types.empty() || types.front() == normal;
}

} // namespace quillmere
