#pragma once

#include "core/CommandOutcome.h"
#include "core/DesktopEnvironment.h"
#include "platform/Events.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/WindowManagerFacts.h"
#include "platform/bridge/BridgeMirror.h"
#include "platform/bridge/BridgeService.h"
#include "platform/bridge/KeyboardLayoutKeys.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quillmere {

// The one connection of a desktop that works through a bridge inside its compositor (KWin's script, GNOME
// Shell's extension): the bridge's service on the session bus, the mirror of the compositor its events
// keep, and the bridge inside the compositor, put there as the host says. Every part of the desktop reads
// the mirror and sends requests through here, and hears of the mirror's changes, told in order on the main
// queue as their events arrive.
//
// Faults: the compositor leaving the bus ends the session and keeps the mirror as it was, so that what is
// saved still names the windows; when it is back the bridge is loaded again and its snapshot is read anew.
// A compositor that left while its socket stops taking connections has ended for good. A bridge that the
// compositor took out from under Quillmere (KWin unloaded the script, GNOME Shell stopped the extension),
// that stops polling, or that does not answer while its compositor does (another's script loaded under its
// name) ends the session at once and is loaded again where the host can, as is one that never said Hello,
// waiting longer after each load that did not bring a lasting session, so that a bridge that keeps failing is
// not loaded over and over, but never given up: whoever takes it out, the next load may last. Nothing is
// loaded into a compositor that does not answer (stopped or hung): each call would hold Quillmere up for its
// whole timeout. A session that ends while Quillmere goes on is told to the listeners (sessionEnded); the
// session bus or the compositor going away is told once, through onGone, and to nobody else, for what the
// application does first then is to save its session; so is a connection that no longer hears the bus, which
// nothing else would tell.
//
// Each Bridge makes a token of its own, which the host hands to the bridge it puts inside with this
// connection's unique name: the service hears a Hello only with a proof of that token (BridgeService).
class Bridge {
  public:
    // Whom the bridge calls and what it proves itself with: this Quillmere's connection, its unique name on
    // the bus, and the token of this run.
    struct Introduction {
        std::string connection;
        std::string token;
    };

    // What differs between compositors: how the bridge gets inside.
    class Host {
      public:
        virtual ~Host() = default;
        // How the log names the compositor: "KWin", "GNOME Shell".
        virtual std::string compositor() const = 0;
        // The desktop the compositor belongs to, whose own shortcuts it keeps.
        virtual DesktopEnvironment environment() const = 0;
        // The compositor's name on the session bus.
        virtual QString busName() const = 0;
        // How the compositor stands to the Wayland display's socket, which tells its calls from others'.
        virtual SocketHolder socketHolder() const { return SocketHolder::compositor; }
        // Whether the compositor maximizes a window that first shows about as large as the work area (GNOME
        // Shell), as a panel round a window that fills it does unless it cannot be resized.
        virtual bool maximizesLargeNewWindows() const { return false; }
        // Puts the bridge inside the compositor, or finds it there, telling it whom to call and with what;
        // why it is not, when it is not.
        virtual std::optional<std::string> load(const Introduction& introduction) = 0;
        // Takes it out again, where Quillmere put it there.
        virtual void unload() = 0;
        // The bridge said Hello: what it read to start is needed no longer.
        virtual void heard() {}
        // Whether Quillmere puts the bridge back when it was taken out, or the compositor does by itself (a
        // bridge that it runs again then says Hello).
        virtual bool loadsAgain() const { return true; }
        // Why the bridge was taken out, in a phrase for the log and the setup checks.
        using Removed = std::function<void(const std::string& why)>;
        // Where the compositor says by itself that the bridge was taken out, listens for that from now on,
        // tells `removed` on the main thread each time, and answers true. Otherwise answers false, and the
        // bridge asks through checkInside while a session runs.
        virtual bool watchRemoval(Removed removed) {
            (void)removed;
            return false;
        }
        // Asks the compositor, without waiting for it, whether the bridge is still inside: `answered` is
        // called once, on the main thread, with why it is not, or with nothing when it is or the compositor
        // did not say.
        virtual void checkInside(std::function<void(std::optional<std::string> removed)> answered) {
            answered(std::nullopt);
        }
        // Asks the compositor, without waiting for it, whether it answers on the bus at all: `answered` is
        // called once, on the main thread.
        virtual void checkAnswers(std::function<void(bool answers)> answered) { answered(true); }
        // What the bridge speaks, from what its Hello said of the compositor's API.
        virtual std::string version(const std::string& api) const = 0;
        // Why the compositor gives Quillmere no window pictures, in a phrase for the log; none where the
        // bridge paints them.
        virtual std::optional<std::string> withoutPictures() const = 0;
        // Whether the bridge can move the pointer for the user (a KWin script has no way to).
        virtual bool movesPointer() const { return false; }
        // Where the compositor tells of the user's input besides what the bridge reports, listens for it
        // from now on, as long as the host lives, and tells `came`, on the main thread, of each input's kind.
        virtual void watchInput(std::function<void(EventType type)> came) { (void)came; }
        // Where the compositor looks a shortcut up by the key with Shift applied through the user's keyboard
        // layout (KWin), listens for that layout from now on, as long as the host lives, tells `changed` of
        // it at once and, on the main thread, after each switch, and answers true. Otherwise (GNOME Shell
        // takes the keys as recorded) answers false.
        using LayoutChanged = std::function<void(const KeyboardLayoutKeys::Name& layout)>;
        virtual bool watchKeyboardLayout(LayoutChanged changed) {
            (void)changed;
            return false;
        }
        // Asks the compositor, without waiting for it, whether the shortcut the bridge registered has its
        // keys: KWin keeps keys another shortcut has for that one, and leaves the new one without. `answered`
        // is called once, on the main thread, with why not, or with nothing when it has them or the
        // compositor did not say.
        virtual void checkShortcut(const BridgeMessages::Shortcut& shortcut,
                                   std::function<void(std::optional<std::string> refused)> answered) {
            (void)shortcut;
            answered(std::nullopt);
        }
        // Adds what the setup checks need to know of the bridge beyond how it answers.
        virtual void describe(BridgeFacts&) const {}
        // What makes the compositor run this Quillmere's bridge where one of another version speaks, in a
        // phrase for the log and the setup checks.
        virtual std::string toRunThisVersion() const { return "quit Quillmere and start it again"; }
    };

    using ListenerId = std::uint64_t;
    using Listener = std::function<void(const MirrorChange& change)>;

    struct Timing {
        BridgeService::Timing service;
        // How long the start waits for the bridge's first Hello.
        MainQueue::Duration firstHello = std::chrono::seconds(5);
        // How often a host without word of its own is asked whether the bridge is still inside, while a
        // session runs. The name it answers for may be held by another's script: a bridge not heard for
        // `quietFor` is asked to answer within `answerWithin`, and one that does not while the compositor
        // answers is not Quillmere's.
        MainQueue::Duration insideCheck = std::chrono::seconds(1);
        MainQueue::Duration quietFor = std::chrono::seconds(2);
        MainQueue::Duration answerWithin = std::chrono::seconds(2);
        // A bridge loaded that has not said Hello within this is loaded again, where the host loads it: what
        // runs under its name is another's, or did not start.
        MainQueue::Duration helloWithin = std::chrono::seconds(5);
        // How soon the bridge is loaded again after the compositor came back or took the bridge out; each
        // load after that waits twice as long as the one before, up to `longestReloadWait`. A session that
        // lasted `steadyAfter` starts anew from `reloadAfter`.
        MainQueue::Duration reloadAfter = std::chrono::milliseconds(500);
        MainQueue::Duration longestReloadWait = std::chrono::minutes(1);
        MainQueue::Duration steadyAfter = std::chrono::minutes(1);
        // A bridge that fell silent with its compositor says Hello by itself once the compositor answers
        // again: it is loaded again only when it has not within this.
        MainQueue::Duration helloAgainWithin = std::chrono::seconds(3);
        // How long catchUp waits for the compositor before it says that it is slow: well within the two
        // seconds the command line waits for its answer.
        MainQueue::Duration catchUpWithin = std::chrono::seconds(1);
        // How long the bus may take to answer a question of the connection's; a connection that hears no
        // answer within it, while nothing else was read, no longer reads the bus, or the bus no longer
        // answers. A bus daemon passing on a flood of large calls on a busy machine answered nothing for
        // over 5 s while Quillmere still heard it; a deaf connection stays deaf, so waiting longer costs
        // only how soon it is noticed.
        MainQueue::Duration heardWithin = std::chrono::seconds(30);
    };

    // Serves the bridge's protocol on the connection and loads the bridge through the host, which must
    // outlive it, then waits up to `firstHello` for its snapshot. None, with the reason in the log, when the
    // service cannot be served.
    static std::unique_ptr<Bridge> open(MainQueue& queue, QDBusConnection connection, Host& host,
                                        Timing timing);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    MainQueue& queue() { return queue_; }
    const BridgeMirror& mirror() const { return mirror_; }
    BridgeMirror& mirror() { return mirror_; }
    // How the bridge stands, for the setup checks.
    BridgeFacts status() const;
    const Host& host() const { return host_; }
    // Whether requests reach the compositor now; said once in the log each time they stop.
    bool answering();
    // The same, quietly.
    bool inSession() const { return service_->inSession(); }
    // The compositor's process, which owns every window; none while it is not on the bus. Where another
    // program owns the compositor's name, the process serving the Wayland display.
    std::optional<std::int32_t> compositorPid() const;

    void send(BridgeMessages::Request request) { service_->send(std::move(request)); }
    void ask(const std::function<BridgeMessages::Request(std::int64_t)>& make,
             BridgeService::Answered answered) {
        service_->ask(make, std::move(answered));
    }

    // Why the mirror may not hold what the compositor did: no bridge runs, or it did not answer in time.
    using Behind = std::optional<Refusal>;
    // Calls `then` once, on the main queue, when the mirror holds everything the compositor did before now,
    // so that what acts on the word of another program (a command) sees what that program saw: with nothing,
    // or with why it cannot know that (no bridge runs, or none answered within the service's result
    // timeout), for acting on the mirror as it stands could pick what the program did not mean. Tells `slow`
    // once, with the compositor's name, when `then` has not come within `catchUpWithin`.
    void catchUp(std::function<void(const Behind& behind)> then,
                 std::function<void(const std::string&)> slow);

    ListenerId listen(Listener listener);
    void stopListening(ListenerId id);
    // The shortcuts a bridge registers when it starts.
    void setShortcuts(std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts);
    // Called with what went away: "the session bus" or "the compositor".
    void onGone(std::function<void(const std::string& what)> gone) { gone_ = std::move(gone); }

  private:
    Bridge(MainQueue& queue, QDBusConnection connection, Host& host, Timing timing);
    void load();
    void began(const BridgeSnapshot& snapshot, const std::string& api);
    void heardOtherProtocol(const std::string& version);
    void removed(const std::string& why);
    void lost(const std::string& why);
    void loadAgainSoon();
    void loadOnceAnswering(bool waited);
    void cancelReload();
    void checkInsideSoon();
    void askToAnswer(std::uint64_t session);
    void expectHello();
    void tell(const std::vector<MirrorChange>& changes);
    Refusal silence() const;
    void checkBus();
    void heardBus(const QDBusPendingCallWatcher& answered);
    void checkCompositor();
    void busGone();
    void goneAway(const std::string& what);

    MainQueue& queue_;
    QDBusConnection connection_;
    Host& host_;
    const Timing timing_;
    const Introduction introduction_;
    BridgeMirror mirror_;
    std::unique_ptr<BridgeService> service_;
    std::unique_ptr<QDBusServiceWatcher> compositorWatcher_;
    std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextListener_ = 1;
    std::function<void(const std::string&)> gone_;
    bool loaded_ = false;
    std::string problem_;
    // The protocol a bridge of another version spoke since the last session began; empty when none did.
    std::string otherProtocol_;
    bool toldSilence_ = false;
    // Whether the host tells by itself that the bridge was taken out.
    bool hostWatches_ = false;
    // Counts sessions, so that an answer about the bridge of an earlier one is not taken for the current.
    std::uint64_t sessions_ = 0;
    MainQueue::Instant sessionBegan_{};
    // Loads since the last session that lasted `steadyAfter`.
    int reloadsInARow_ = 0;
    // The start's wait for the first Hello, while it lasts.
    QEventLoop* waiting_ = nullptr;
    TaskToken reload_;
    // Counts the reloads scheduled and cancelled, so that a late answer of the compositor loads nothing.
    std::uint64_t reloadRound_ = 0;
    TaskToken insideCheck_;
    TaskToken helloCheck_;
    TaskToken busCheck_;
    // The question to the bus under way, which ends with it, and how long QtDBus's thread had run when it
    // was asked.
    std::unique_ptr<QDBusPendingCallWatcher> hearing_;
    std::optional<std::chrono::nanoseconds> readerRan_;
    TaskToken compositorCheck_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
