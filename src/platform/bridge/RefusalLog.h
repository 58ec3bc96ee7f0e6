#pragma once

#include <QString>
#include <cstddef>
#include <set>
#include <string>

namespace quillmere {

// Tells the log of calls the bridge's service refuses, naming each caller once, so that neither a caller
// that keeps calling nor a crowd of callers fills the log: after `most` callers it says once that it names
// no more. Unique names on a bus are never given twice, so a caller that comes back is a new one.
class RefusalLog {
  public:
    explicit RefusalLog(std::size_t most) : most_(most) {}

    void refused(const QString& caller, const std::string& why);

  private:
    const std::size_t most_;
    std::set<QString> named_;
    bool toldFull_ = false;
};

} // namespace quillmere
