#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// A strip along an edge of the X screen that a panel or dock keeps for itself.
struct Reservation {
    enum class Edge { left, right, top, bottom };
    Edge edge;
    Rect strip;
    friend bool operator==(const Reservation&, const Reservation&) = default;
};

// What one window's _NET_WM_STRUT_PARTIAL (twelve values: the widths of the left, right, top and bottom
// strips, then where each runs along its edge) or older _NET_WM_STRUT (four widths, each along the whole
// edge) reserves on a screen of `screen` size. Nothing for a malformed or empty value.
std::vector<Reservation> reservations(std::span<const std::uint32_t> values, Size screen);

// The part of a monitor outside every strip that reaches into it, so that a panel on one monitor takes
// nothing from the others. A monitor covered whole is left whole.
Rect outsideReservations(const Rect& monitor, const std::vector<Reservation>& reserved);

} // namespace quillmere
