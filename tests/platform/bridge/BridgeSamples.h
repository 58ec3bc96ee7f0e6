/*
 * Builds JSON values shaped like the bridge's reports (frames, windows, outputs and a whole
 * snapshot), with every field a test does not vary fixed. `rect` and `rectOf` convert between
 * `Rect` and the frame object. `snapshot` puts the given windows together with fixed desktops, one
 * output made by `output` and `rect`, and a pointer.
 */
#pragma once

#include "core/Geometry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillmere::samples {

// What the bridge says of things, shaped as the protocol says, with only what a test changes given.
inline nlohmann::json rect(double x, double y, double width, double height) {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

// Uses the minimum corner and the size, so passing the result to `rectOf` gives back the same four
// numbers.
inline nlohmann::json rect(const Rect& frame) {
    return rect(frame.minX(), frame.minY(), frame.width(), frame.height());
}

// The frame needs all four keys holding numbers: `get<double>` throws on any other type.
inline Rect rectOf(const nlohmann::json& frame) {
    return {frame["x"].get<double>(), frame["y"].get<double>(), frame["width"].get<double>(),
            frame["height"].get<double>()};
}

// The caption comes from the id, so "{a}" gives "Notes {a}". The window sits only on "d1" and
// "Virtual-1", the current desktop and the one output that `snapshot` reports.
inline nlohmann::json window(const std::string& id, int pid, const nlohmann::json& frame) {
    return {{"id", id},
            {"pid", pid},
            {"resourceClass", "org.gnome.TextEditor"},
            {"resourceName", "gnome-text-editor"},
            {"desktopFile", "org.gnome.TextEditor"},
            {"caption", "Notes " + id},
            {"frame", frame},
            {"minSize", {{"width", 200}, {"height", 100}}},
            {"normal", true},
            {"dialog", false},
            {"transient", false},
            {"special", false},
            {"minimized", false},
            {"fullScreen", false},
            {"keepAbove", false},
            {"closeable", true},
            {"moveable", true},
            {"resizeable", true},
            {"desktops", {"d1"}},
            {"output", "Virtual-1"}};
}

inline nlohmann::json output(const std::string& id, const nlohmann::json& geometry,
                             const nlohmann::json& workArea) {
    return {{"id", id},          {"manufacturer", "Dell Inc."}, {"model", "U2720Q"},
            {"serial", "7N1X2"}, {"geometry", geometry},        {"workArea", workArea},
            {"scale", 1}};
}

// A list, however many windows it is given.
inline nlohmann::json snapshot(const std::vector<nlohmann::json>& windows) {
    // The active window is the last window's id, or null for an empty list: windows a then b give
    // "b". The work area is 44 pixels shorter than the geometry, and the pointer sits at the
    // output's centre.
    return {{"windows", windows},
            {"activeWindow", windows.empty() ? nlohmann::json(nullptr) : windows.back()["id"]},
            {"desktops", {{{"id", "d1"}, {"name", "Desktop 1"}}, {{"id", "d2"}, {"name", "Desktop 2"}}}},
            {"currentDesktop", "d1"},
            {"outputs", {output("Virtual-1", rect(0, 0, 1600, 1000), rect(0, 0, 1600, 956))}},
            {"pointer", {{"x", 800}, {"y", 500}}}};
}

} // namespace quillmere::samples
