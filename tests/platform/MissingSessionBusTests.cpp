/*
 * For each case, points XDG_RUNTIME_DIR at a fresh folder and puts a bound socket, a plain file or
 * nothing at "bus" in it. It then sets or unsets DBUS_SESSION_BUS_ADDRESS. It checks three things:
 * what markMissingSessionBus returns, what the variable holds after, and whether
 * sessionBusMarkedMissing reads it as marked. ScopedEnvironment puts both variables back when each
 * case ends.
 */
#include "platform/linux/MissingSessionBus.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere {
namespace {

struct BusCase {
    const char* name;
    // nullopt leaves the variable unset for the case.
    std::optional<std::string> address;
    // What stands at "bus" in the runtime folder.
    enum class Runtime { nothing, socket, file } runtime;
    // The address after: none for unset.
    std::optional<std::string> after;
};

class MissingSessionBusTest : public testing::TestWithParam<BusCase> {};

// Only where no bus is named or found is the address set, and only then is it read as marked.
TEST_P(MissingSessionBusTest, SetsTheAddressOnlyWhereNoBusIsThere) {
    TemporaryDirectory runtime;
    // A socket is made for every case but bound only in the socket case. It is closed at the end,
    // and its file goes with the temporary folder.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (GetParam().runtime == BusCase::Runtime::socket) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (runtime / "bus").string();
        // Copies the path with its terminating null into the address.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    } else if (GetParam().runtime == BusCase::Runtime::file) {
        std::ofstream(runtime / "bus") << "not a socket";
    }
    const ScopedEnvironment folder("XDG_RUNTIME_DIR", runtime.path().string());
    const ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", GetParam().address);

    // The call returns true exactly when it changed the variable, that is when the expected after
    // differs from the before.
    EXPECT_EQ(markMissingSessionBus(), GetParam().after != GetParam().address);
    const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, GetParam().after);
    // Only the marker value counts as marked. An address that was named, or a bus found in the
    // runtime folder, is not marked.
    EXPECT_EQ(sessionBusMarkedMissing(), GetParam().after == std::string(missingSessionBusAddress));
    ::close(listening);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, MissingSessionBusTest,
    testing::Values(
        BusCase{"Named", "unix:path=/run/user/1000/bus", BusCase::Runtime::nothing,
                "unix:path=/run/user/1000/bus"},
        BusCase{"InTheRuntimeFolder", std::nullopt, BusCase::Runtime::socket, std::nullopt},
        BusCase{"Nowhere", std::nullopt, BusCase::Runtime::nothing, std::string(missingSessionBusAddress)},
        BusCase{"NamedEmpty", "", BusCase::Runtime::nothing, std::string(missingSessionBusAddress)},
        BusCase{"AFileWhereTheSocketWouldBe", std::nullopt, BusCase::Runtime::file,
                std::string(missingSessionBusAddress)}),
    [](const testing::TestParamInfo<BusCase>& info) { return info.param.name; });

} // namespace
} // namespace quillmere
