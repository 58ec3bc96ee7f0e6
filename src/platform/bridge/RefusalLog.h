#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace quillmere {

// Tells the log of calls the bridge's service refuses, naming each caller once for each reason, so that
// neither a caller that keeps calling nor a crowd of callers fills the log: after `most` of them it says once
// that it names no more. Unique names on a bus are never given twice, so a caller that comes back is a new
// one, and its name is the bus's, not the caller's. What the caller said is shown only quoted and cut short
// (quotedForLog).
class RefusalLog {
  public:
    explicit RefusalLog(std::size_t most) : most_(most) {}

    // `why` is Quillmere's own words; `said`, when given, the caller's text it refers to.
    void refused(const QString& caller, const std::string& why, std::optional<std::string_view> said = {});

  private:
    const std::size_t most_;
    std::set<std::pair<QString, std::string>> named_;
    bool toldFull_ = false;
};

} // namespace quillmere
