#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/WindowManagerFacts.h"
#include "platform/bridge/BridgeMirror.h"
#include "platform/bridge/BridgeService.h"
#include "platform/kwin/KWinScripting.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quillmere {

// The one connection of the KWin desktop: the bridge's service on the session bus, the mirror of KWin its
// events keep, and the script inside KWin. Every part of the desktop reads the mirror and sends requests
// through here, and hears of the mirror's changes, told in order on the main queue as their events arrive.
//
// Faults: KWin leaving the bus ends the session and keeps the mirror as it was, so that what is saved still
// names the windows; when KWin is back the script is loaded again and its snapshot is read anew. A KWin
// that left while the compositor's socket stops taking connections has ended for good. A bridge that stops
// polling is loaded again once. The session bus or the compositor going away is told once, through onGone.
class KWinBridge {
  public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(const MirrorChange& change)>;

    struct Timing {
        BridgeService::Timing service;
        // How long the start waits for the bridge's first Hello.
        MainQueue::Duration firstHello = std::chrono::seconds(5);
        // How soon after KWin came back the script is loaded, and how often that is tried.
        MainQueue::Duration reloadAfter = std::chrono::milliseconds(500);
        int reloadTries = 10;
    };

    // Serves the bridge's protocol on the connection and loads the script at the path into KWin, then
    // waits up to `firstHello` for its snapshot. None, with the reason in the log, when the service cannot
    // be served.
    static std::unique_ptr<KWinBridge> open(MainQueue& queue, QDBusConnection connection,
                                            std::string scriptFile, Timing timing);
    ~KWinBridge();
    KWinBridge(const KWinBridge&) = delete;
    KWinBridge& operator=(const KWinBridge&) = delete;

    MainQueue& queue() { return queue_; }
    const BridgeMirror& mirror() const { return mirror_; }
    BridgeMirror& mirror() { return mirror_; }
    // How the bridge stands, for the setup checks.
    BridgeFacts status() const;
    // Whether requests reach KWin now; said once in the log each time they stop.
    bool answering();
    // The process of KWin, which owns every window; none while KWin is not on the bus.
    std::optional<std::int32_t> kwinPid() const;

    void send(BridgeMessages::Request request) { service_->send(std::move(request)); }
    void ask(const std::function<BridgeMessages::Request(std::int64_t)>& make,
             BridgeService::Answered answered) {
        service_->ask(make, std::move(answered));
    }

    ListenerId listen(Listener listener);
    void stopListening(ListenerId id);
    // The shortcuts a bridge registers when it starts.
    void setShortcuts(std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts);
    // Called with what went away: "the session bus" or "the compositor".
    void onGone(std::function<void(const std::string& what)> gone) { gone_ = std::move(gone); }

  private:
    KWinBridge(MainQueue& queue, QDBusConnection connection, std::string scriptFile, Timing timing);
    void load();
    void reloadSoon(int triesLeft);
    void tell(const std::vector<MirrorChange>& changes);
    void checkBus();
    void checkCompositor();
    void goneAway(const std::string& what);

    MainQueue& queue_;
    QDBusConnection connection_;
    const std::string scriptFile_;
    const Timing timing_;
    BridgeMirror mirror_;
    KWinScripting scripting_;
    std::unique_ptr<BridgeService> service_;
    std::unique_ptr<QDBusServiceWatcher> kwinWatcher_;
    std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextListener_ = 1;
    std::function<void(const std::string&)> gone_;
    bool loaded_ = false;
    std::string problem_;
    bool reloadedAfterLoss_ = false;
    bool toldSilence_ = false;
    // The start's wait for the first Hello, while it lasts.
    QEventLoop* waiting_ = nullptr;
    TaskToken reload_;
    TaskToken busCheck_;
    TaskToken compositorCheck_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
