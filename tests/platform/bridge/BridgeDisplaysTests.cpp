/*
 * Checks when two outputs reported by the bridge yield the same monitor identity, the value under
 * which layouts are kept. Each parameter pairs two outputs with whether their uuids must match.
 * output builds an output whose work area equals its geometry. The fixture turns each output into
 * a uuid through BridgeDisplays::hardwareOf and MonitorIdentity, and the test compares the two.
 */
#include "platform/bridge/BridgeDisplays.h"
#include "platform/x11/MonitorIdentity.h"

#include <gtest/gtest.h>
#include <ostream>

namespace quillmere {
namespace {

// Two outputs as the bridge reports them, and whether they are one display to the layouts kept for it.
struct IdentityCase {
    const char* name;
    BridgeOutput first, second;
    bool same;
};

// Lets gtest print a parameter by its case name rather than as raw bytes.
void PrintTo(const IdentityCase& identity, std::ostream* out) {
    *out << identity.name;
}

// Geometry defaults to 1600×1000 at the origin; cases change it to place the same monitor
// elsewhere or give it another size.
BridgeOutput output(std::string id, std::string manufacturer, std::string model, std::string serial,
                    Rect geometry = {0, 0, 1600, 1000}) {
    return {.id = std::move(id),
            .manufacturer = std::move(manufacturer),
            .model = std::move(model),
            .serial = std::move(serial),
            .geometry = geometry,
            .workArea = geometry};
}

class BridgeDisplayIdentity : public testing::TestWithParam<IdentityCase> {
  protected:
    static std::string uuid(const BridgeOutput& output) {
        return MonitorIdentity{BridgeDisplays::hardwareOf(output)}.uuid();
    }
};

TEST_P(BridgeDisplayIdentity, NamesTheSameDisplayOnlyForTheSameMonitor) {
    const IdentityCase& identity = GetParam();
    // On failure both uuids are printed, to show whether they matched or differed.
    EXPECT_EQ(uuid(identity.first) == uuid(identity.second), identity.same)
        << uuid(identity.first) << " and " << uuid(identity.second);
}

// Same make, model and serial match whatever the connector or position, but equal serials across
// makes do not. Without serials the connector decides. With no monitor fields at all, the
// connector name and size decide, and position does not. The last argument names each
// instantiation after its case, so every name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Outputs, BridgeDisplayIdentity,
    testing::Values(
        IdentityCase{"TheSameMonitorOnAnotherConnectorElsewhere",
                     output("DP-1", "Dell Inc.", "U2720Q", "7N1X2"),
                     output("DP-2", "Dell Inc.", "U2720Q", "7N1X2", {1600, 0, 1600, 1000}), true},
        // GNOME's virtual monitors.
        IdentityCase{"TwoOfOneModelBySerial", output("Meta-0", "MetaVendor", "MetaVirtualMonitor", "0x00"),
                     output("Meta-1", "MetaVendor", "MetaVirtualMonitor", "0x01"), false},
        IdentityCase{"TwoOfOneModelWithoutSerialsByConnector", output("DP-1", "Dell Inc.", "U2720Q", ""),
                     output("DP-2", "Dell Inc.", "U2720Q", ""), false},
        IdentityCase{"OneWithoutSerialBackOnItsConnector", output("DP-1", "Dell Inc.", "U2720Q", ""),
                     output("DP-1", "Dell Inc.", "U2720Q", "", {1600, 0, 1600, 1000}), true},
        IdentityCase{"TwoOfDifferentMakesWithOneSerial", output("DP-1", "Dell Inc.", "U2720Q", "1"),
                     output("DP-2", "LG", "27UL850", "1"), false},
        // KWin 5.27's screens, which tell nothing of the monitor.
        IdentityCase{"AScreenByNameAndSize", output("screen-1", "", "", ""),
                     output("screen-1", "", "", "", {1600, 0, 1600, 1000}), true},
        IdentityCase{"AScreenOfAnotherSize", output("screen-1", "", "", ""),
                     output("screen-1", "", "", "", {0, 0, 1920, 1080}), false},
        IdentityCase{"TwoScreensOfOneSize", output("screen-0", "", "", ""), output("screen-1", "", "", ""),
                     false}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

} // namespace
} // namespace quillmere
