#include "platform/CapturingLogSink.h"
#include "platform/bridge/RefusalLog.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Neither a caller that keeps calling nor a crowd of callers, each on a connection of its own, fills the log.
TEST(RefusalLog, NamesEachCallerOnceAndAFewCallersInAll) {
    const CapturingLogSink log;
    RefusalLog refusals(3);
    for (int round = 0; round < 2; ++round)
        for (int caller = 1; caller <= 10; ++caller)
            refusals.refused(":1." + QString::number(caller), "a stranger");
    std::vector<std::string> told;
    for (const LogEntry& entry : log.entries())
        told.push_back(entry.message);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "a call of :1.1 to the bridge's service is refused: a stranger",
                        "a call of :1.2 to the bridge's service is refused: a stranger",
                        "a call of :1.3 to the bridge's service is refused: a stranger",
                        "calls of more than 3 callers were refused; later ones are not named",
                    }));
}

} // namespace
} // namespace quillmere
