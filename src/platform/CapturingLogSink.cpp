/*
 * Takes over the process-wide log and signposter sinks while alive, keeping each entry in arrival
 * order.
 */
#include "platform/CapturingLogSink.h"

#include "platform/Log.h"

namespace quillmere {

CapturingLogSink::CapturingLogSink()
    : previousLogSink_(log.sink()), previousSignposterSink_(signposter.sink()) {
    log.setSink(*this);
    signposter.setSink(*this);
}

// Restores the sinks it found, so nested captures must end in reverse order.
CapturingLogSink::~CapturingLogSink() {
    log.setSink(previousLogSink_);
    signposter.setSink(previousSignposterSink_);
}

void CapturingLogSink::write(const LogEntry& entry) { entries_.push_back(entry); }

void CapturingLogSink::write(const SignpostEntry& entry) { signposts_.push_back(entry); }

} // namespace quillmere
