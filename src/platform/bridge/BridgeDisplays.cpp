/*
 * Presents the outputs in the bridge's mirror as displays. Each display is numbered by a hash of
 * its output id and takes its hardware identity and UUID from make, model and serial. Every query
 * reads the mirror afresh through outputs(), which puts outputs at the origin first, so the main
 * display and main screen are the first of that list. The bridge listener passes output changes on
 * to the callback given to onChange.
 */
#include "platform/bridge/BridgeDisplays.h"

#include "platform/x11/MonitorIdentity.h"

#include <algorithm>

namespace quillmere {

BridgeDisplays::BridgeDisplays(Bridge& bridge) : bridge_(bridge) {
    // changed_ is empty until onChange is called, so changes before then are dropped.
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        if (change.kind == MirrorChange::Kind::outputsChanged && changed_)
            changed_();
    });
}

BridgeDisplays::~BridgeDisplays() {
    bridge_.stopListening(listener_);
}

// FNV-1a.
std::uint32_t BridgeDisplays::stableNumber(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char letter : text)
        hash = (hash ^ letter) * 16777619u;
    return hash;
}

DisplayId BridgeDisplays::displayOf(const BridgeOutput& output) {
    return stableNumber(output.id);
}

DisplayHardware BridgeDisplays::hardwareOf(const BridgeOutput& output) {
    // When make, model and serial are all empty, identity falls back to MonitorIdentity built from
    // the output id and size. Otherwise the vendor hash is cut to its low 16 bits.
    if (output.manufacturer.empty() && output.model.empty() && output.serial.empty())
        return MonitorIdentity::of(output.id, {}, output.geometry.size).hardware;
    // Two monitors of one model that give no serial number are told apart by their connectors.
    return {.vendor = stableNumber(output.manufacturer) & 0xFFFF,
            .model = stableNumber(output.model),
            .serial = stableNumber(output.serial.empty() ? output.id : output.serial),
            .builtIn = MonitorIdentity::builtIn(output.id)};
}

std::string BridgeDisplays::uuidOf(const BridgeOutput& output) {
    return MonitorIdentity{hardwareOf(output)}.uuid();
}

std::vector<const BridgeOutput*> BridgeDisplays::outputs() const {
    std::vector<const BridgeOutput*> all;
    for (const BridgeOutput& output : bridge_.mirror().outputs())
        all.push_back(&output);
    // The partition is stable, so outputs keep their mirror order within each group, including
    // several mirrored at the origin.
    std::ranges::stable_partition(all, [](const BridgeOutput* output) {
        return output->geometry.origin == Point{0, 0};
    });
    return all;
}

// Linear search; if two output ids hash to one number, the first in outputs() order wins.
const BridgeOutput* BridgeDisplays::find(DisplayId display) const {
    for (const BridgeOutput* output : outputs())
        if (displayOf(*output) == display)
            return output;
    return nullptr;
}

std::vector<DisplayId> BridgeDisplays::activeDisplays() {
    std::vector<DisplayId> ids;
    for (const BridgeOutput* output : outputs())
        ids.push_back(displayOf(*output));
    return ids;
}

DisplayId BridgeDisplays::mainDisplay() {
    const auto all = outputs();
    // Returns 0 when there are no outputs.
    return all.empty() ? 0 : displayOf(*all.front());
}

Rect BridgeDisplays::bounds(DisplayId display) {
    const BridgeOutput* output = find(display);
    // An unknown id, such as one for an unplugged output, gives Rect::null().
    return output ? output->geometry : Rect::null();
}

DisplayHardware BridgeDisplays::hardware(DisplayId display) {
    const BridgeOutput* output = find(display);
    return output ? hardwareOf(*output) : DisplayHardware{};
}

std::optional<std::string> BridgeDisplays::uuid(DisplayId display) {
    const BridgeOutput* output = find(display);
    return output ? std::optional(uuidOf(*output)) : std::nullopt;
}

std::optional<std::vector<DisplayId>> BridgeDisplays::displaysWithPoint(Point point,
                                                                        std::uint32_t maxDisplays) {
    std::vector<DisplayId> holding;
    // maxDisplays caps the count, and zero gives an empty vector; nullopt is never returned.
    for (const BridgeOutput* output : outputs())
        if (holding.size() < maxDisplays && output->geometry.contains(point))
            holding.push_back(displayOf(*output));
    return holding;
}

std::vector<Screen> BridgeDisplays::screens() {
    std::vector<Screen> answer;
    for (const BridgeOutput* output : outputs())
        answer.push_back({displayOf(*output), output->id, output->geometry,
                          visibleArea(output->geometry, output->workArea)});
    return answer;
}

// The main one, as KWin has no menu bar that follows the focus.
std::optional<Screen> BridgeDisplays::mainScreen() {
    // Empty when the mirror has no outputs.
    auto all = screens();
    if (all.empty())
        return std::nullopt;
    return all.front();
}

} // namespace quillmere
