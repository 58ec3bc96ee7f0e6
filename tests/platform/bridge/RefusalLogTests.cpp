#include "platform/CapturingLogSink.h"
#include "platform/bridge/RefusalLog.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

std::vector<std::string> messages(const CapturingLogSink& log) {
    std::vector<std::string> told;
    for (const LogEntry& entry : log.entries())
        told.push_back(entry.message);
    return told;
}

// Neither a caller that keeps calling nor a crowd of callers, each on a connection of its own, fills the log:
// each caller is named once for each reason, and a few in all.
TEST(RefusalLog, NamesEachCallerOnceForEachReasonAndAFewInAll) {
    const CapturingLogSink log;
    RefusalLog refusals(4);
    for (int round = 0; round < 2; ++round) {
        refusals.refused(":1.1", "a Hello without proof");
        for (int caller = 1; caller <= 10; ++caller)
            refusals.refused(":1." + QString::number(caller), "a stranger");
    }
    EXPECT_EQ(messages(log), (std::vector<std::string>{
                                 "a call of :1.1 to the bridge's service is refused: a Hello without proof",
                                 "a call of :1.1 to the bridge's service is refused: a stranger",
                                 "a call of :1.2 to the bridge's service is refused: a stranger",
                                 "a call of :1.3 to the bridge's service is refused: a stranger",
                                 "more than 4 refusals of callers were told; later ones are not",
                             }));
}

// What a caller said is told once however it changes from call to call, quoted, and cut short.
TEST(RefusalLog, ShowsWhatTheCallerSaidOnceQuotedAndCutShort) {
    const CapturingLogSink log;
    RefusalLog refusals(16);
    for (int call = 0; call < 500; ++call)
        refusals.refused(":1.7", "speaks protocol 3, not", "2\nforged line " + std::to_string(call));
    refusals.refused(":1.7", "speaks protocol 3, not", std::string(1000000, 'v'));
    EXPECT_EQ(messages(log),
              std::vector<std::string>{"a call of :1.7 to the bridge's service is refused: speaks "
                                       "protocol 3, not \"2\\nforged line 0\""});
}

} // namespace
} // namespace quillmere
