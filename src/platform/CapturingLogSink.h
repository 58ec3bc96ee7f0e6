#pragma once

#include "platform/LogSink.h"

#include <vector>

namespace quillmere {

// Collects what the process-wide log and signposter write while it exists, in place of their sink, for
// tests to read; on destruction their previous sink is back.
class CapturingLogSink final : public LogSink {
  public:
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    // Out of line: g++ 16, guessing that a write to some other sink might be to this one, inlines these
    // there and takes the other sink's end for an out-of-bounds write (a false positive that stops -Werror).
    void write(const LogEntry& entry) override;
    void write(const SignpostEntry& entry) override;

    const std::vector<LogEntry>& entries() const { return entries_; }
    const std::vector<SignpostEntry>& signposts() const { return signposts_; }

  private:
    LogSink& previousLogSink_;
    LogSink& previousSignposterSink_;
    std::vector<LogEntry> entries_;
    std::vector<SignpostEntry> signposts_;
};

} // namespace quillmere
