#pragma once

#include "platform/LogSink.h"

namespace quillmere {

// One line per entry on standard error, stamped with the local time of day to the millisecond. Quiet by
// default: the steps of the work and the signposts are written only when it is told every step.
class StandardErrorLogSink final : public LogSink {
  public:
    constexpr explicit StandardErrorLogSink(bool everyStep = false) : everyStep_(everyStep) {}
    void write(const LogEntry& entry) override;
    void write(const SignpostEntry& entry) override;
    void tellEveryStep(bool everyStep) { everyStep_ = everyStep; }

  private:
    bool everyStep_;
};

} // namespace quillmere
