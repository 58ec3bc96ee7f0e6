/*
 * Defines the process-wide logger and signposter over one standard-error sink, and writes
 * signposts that pair each begin with its end by interval number.
 */
#include "platform/Log.h"

#include "platform/StandardErrorLogSink.h"

#include <string>

namespace quillmere {
namespace {

constexpr std::string_view subsystem = "com.brenvald.quillmere";

// Built at compile time, so logging during other static initialization finds it ready.
constinit StandardErrorLogSink standardError;

} // namespace

constinit Logger log(subsystem, "wm", standardError);
constinit Signposter signposter(subsystem, "performance", standardError);

void logEveryStepToStandardError(bool everyStep) { standardError.tellEveryStep(everyStep); }

SignpostIntervalState Signposter::beginInterval(std::string_view name) {
    // Numbers count up from 1 per signposter.
    const SignpostIntervalState state{nextInterval_++};
    sink_->write(
        SignpostEntry{subsystem_, category_, SignpostEdge::begin, std::string(name), state.interval});
    return state;
}

void Signposter::endInterval(std::string_view name, SignpostIntervalState state) {
    sink_->write(SignpostEntry{subsystem_, category_, SignpostEdge::end, std::string(name), state.interval});
}

} // namespace quillmere
