#pragma once

#include <QDBusConnection>
#include <optional>
#include <string>

namespace quillmere {

// KWin's scripting interface on the session bus (org.kde.KWin, /Scripting), through which the bridge is
// loaded into KWin and taken out again. Calls wait at most `callTimeout`: a KWin that does not answer holds
// nothing up for longer.
class KWinScripting {
  public:
    static constexpr int callTimeoutMilliseconds = 3000;
    // KWin's name on the session bus.
    static constexpr const char* service = "org.kde.KWin";

    explicit KWinScripting(QDBusConnection connection) : connection_(std::move(connection)) {}

    // Whether KWin answers on the bus at all.
    bool kwinAnswers() const;
    // Loads the script at the path and starts it; a copy loaded before (by a Quillmere that did not end
    // cleanly) is taken out first. The error says why it is not running.
    std::optional<std::string> load(const std::string& file);
    // Takes the script out; nothing when it is not loaded.
    void unload();
    bool loaded() const;

  private:
    QDBusConnection connection_;
};

} // namespace quillmere
