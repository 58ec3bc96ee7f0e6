/*
 * Mirrors the compositor state the bridge reports (windows, stacking order, active window,
 * desktops, outputs, pointer and the window being dragged) and turns each snapshot or event into a
 * list of MirrorChange values. Windows are keyed by the bridge's string id and also get a numeric
 * WindowId from numberFor, with numbers_ and ids_ holding the two directions of that mapping;
 * desktops get SpaceIds from spaceFor the same way. Nothing here erases those number maps, so an
 * id that comes back gets its earlier number. Each window carries its AskedFrames: expect records
 * a frame asked for, frame() prefers an owed frame to the reported one, and lapse together with
 * nextLapse lets a timer expire old asks. Within one returned list, changes come in the order of
 * the steps that produced them.
 */
#include "platform/bridge/BridgeMirror.h"

#include "core/BSPTree.h"

#include <algorithm>
#include <charconv>

namespace quillmere {

namespace {

using Kind = MirrorChange::Kind;

// FNV-1a over the id's text, kept clear of 0 and of the placeholders' range.
WindowId numberOfId(const std::string& id) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char byte : id)
        hash = (hash ^ byte) * 16777619u;
    // The remainder lies in 0 to firstHole − 2, so the number lands in 1 to firstHole − 1: a
    // remainder of 0 gives 1.
    return hash % (BSPTree::firstHole - 1) + 1;
}

// A desktop id that is a number from 1, in decimal without leading zeros, and small enough for a Space id
// that a spanning Space encodes.
std::optional<SpaceId> numberedDesktop(const std::string& id) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The whole text must be digits, nonzero and without a leading zero: "3" gives 3, while "03",
    // "0" and "3a" give none.
    if (error != std::errc() || end != id.data() + id.size() || number == 0 || id.front() == '0')
        return std::nullopt;
    return SpaceId{number};
}

template <class T> bool holds(const std::vector<T>& list, const T& value) {
    return std::ranges::find(list, value) != list.end();
}

} // namespace

WindowId BridgeMirror::numberFor(const std::string& id) {
    // A known id keeps its number for as long as this mirror lives.
    if (const auto known = numbers_.find(id); known != numbers_.end())
        return known->second;
    WindowId number = numberOfId(id);
    // Two ids with one hash: the later one takes the next free number.
    while (ids_.contains(number))
        number = number % (BSPTree::firstHole - 1) + 1;
    numbers_.emplace(id, number);
    ids_.emplace(number, id);
    return number;
}

SpaceId BridgeMirror::spaceFor(const std::string& desktop) {
    if (const auto known = spaces_.find(desktop); known != spaces_.end())
        return known->second;
    // A linear scan of the values, since spaces_ is keyed by desktop id.
    const auto taken = [&](SpaceId space) {
        return std::ranges::any_of(spaces_, [&](const auto& entry) { return entry.second == space; });
    };
    SpaceId space = numberedDesktop(desktop).value_or(0);
    // A numbered desktop keeps its own number unless another desktop already holds it; any other
    // desktop takes the first free number from nextSpace_ upward.
    if (space == 0 || taken(space)) {
        while (taken(nextSpace_))
            ++nextSpace_;
        space = nextSpace_++;
    }
    spaces_.emplace(desktop, space);
    return space;
}

std::vector<MirrorChange> BridgeMirror::apply(const BridgeSnapshot& snapshot) {
    std::vector<MirrorChange> changes;
    std::vector<std::string> gone;
    // The ids are collected first because remove erases from windows_, which this loop is walking.
    for (const auto& [id, known] : windows_)
        if (std::ranges::none_of(snapshot.windows,
                                 [&](const BridgeWindow& window) { return window.id == id; }))
            gone.push_back(id);
    for (const std::string& id : gone)
        remove(id, changes);
    connected_ = true;
    // Compared before outputs_ is overwritten, so the change can be told after the desktops'
    // changes.
    const bool outputsDiffer = outputs_ != snapshot.outputs;
    setDesktops(snapshot.desktops, snapshot.currentDesktop, changes);
    outputs_ = snapshot.outputs;
    if (outputsDiffer)
        changes.push_back({.kind = Kind::outputsChanged});
    // A snapshot window already known is diffed as a change, which can yield moved, resized and
    // similar changes rather than windowCreated.
    for (const BridgeWindow& window : snapshot.windows)
        if (windows_.contains(window.id))
            change(window, changes);
        else
            add(window, changes);
    // The snapshot's window order replaces the whole stacking order.
    stacking_.clear();
    for (const BridgeWindow& window : snapshot.windows)
        stacking_.push_back(window.id);
    // Run after the windows exist, so the activated change can name a window's number.
    activate(snapshot.activeWindow, changes);
    pointer_ = snapshot.pointer;
    // A snapshot tells of no drag, so any drag in progress is forgotten.
    dragged_.reset();
    return changes;
}

std::vector<MirrorChange> BridgeMirror::apply(const BridgeEvent::Any& event) {
    std::vector<MirrorChange> changes;
    std::visit(
        [&](const auto& happened) {
            using E = std::decay_t<decltype(happened)>;
            if constexpr (std::is_same_v<E, BridgeEvent::WindowAdded>) {
                // Added and changed are handled alike: the mirror adds an unknown window and diffs
                // a known one, whichever the bridge says.
                if (windows_.contains(happened.window.id))
                    change(happened.window, changes);
                else
                    add(happened.window, changes);
            } else if constexpr (std::is_same_v<E, BridgeEvent::WindowChanged>) {
                if (windows_.contains(happened.window.id))
                    change(happened.window, changes);
                else
                    add(happened.window, changes);
            } else if constexpr (std::is_same_v<E, BridgeEvent::WindowRemoved>) {
                remove(happened.id, changes);
            } else if constexpr (std::is_same_v<E, BridgeEvent::Stacking>) {
                // Ids the mirror does not know (yet) are left out; known ones missing keep their place below.
                std::vector<std::string> order;
                // For example stacking [a, b, c] with an order of [c, a] becomes [b, c, a]:
                // windows the order leaves out stay first, the listed ones follow.
                for (const std::string& id : stacking_)
                    if (!holds(happened.order, id))
                        order.push_back(id);
                for (const std::string& id : happened.order)
                    if (windows_.contains(id))
                        order.push_back(id);
                stacking_ = std::move(order);
            } else if constexpr (std::is_same_v<E, BridgeEvent::ActiveWindow>) {
                activate(happened.id, changes);
            } else if constexpr (std::is_same_v<E, BridgeEvent::Desktops>) {
                // Told first, so that whoever hears of a desktop switch knows whether the user was at work.
                if (happened.idle && *happened.idle >= 0)
                    changes.push_back({.kind = Kind::userIdle,
                                       .idle = std::chrono::duration_cast<MainQueue::Duration>(
                                           std::chrono::duration<double, std::milli>(*happened.idle))});
                setDesktops(happened.desktops, happened.currentDesktop, changes);
            } else if constexpr (std::is_same_v<E, BridgeEvent::Outputs>) {
                // Outputs that arrive unchanged tell nothing.
                if (outputs_ != happened.outputs) {
                    outputs_ = happened.outputs;
                    changes.push_back({.kind = Kind::outputsChanged});
                }
            } else if constexpr (std::is_same_v<E, BridgeEvent::Pointer>) {
                pointer_ = happened.position;
            } else if constexpr (std::is_same_v<E, BridgeEvent::MoveResize>) {
                // The pointer is updated even for a window the mirror does not know, before that
                // case returns.
                pointer_ = happened.pointer;
                const auto known = number(happened.id);
                if (!known)
                    return;
                using Phase = BridgeEvent::MoveResize::Phase;
                // Any phase other than start and step counts as finish.
                const Kind kind = happened.phase == Phase::start  ? Kind::dragStarted
                                  : happened.phase == Phase::step ? Kind::dragMoved
                                                                  : Kind::dragFinished;
                if (kind == Kind::dragFinished)
                    dragged_.reset();
                else
                    dragged_ = known;
                // In the user's hands, the window owes no frame asked before.
                if (kind == Kind::dragStarted)
                    windows_.at(happened.id).asks.forget();
                // known is only set for an id in windows_, so at() finds the window.
                changes.push_back(
                    {.kind = kind, .window = *known, .pid = windows_.at(happened.id).reported.pid});
            } else if constexpr (std::is_same_v<E, BridgeEvent::Shortcut>) {
                changes.push_back({.kind = Kind::shortcutPressed, .name = happened.name});
            }
        },
        event);
    return changes;
}

void BridgeMirror::add(const BridgeWindow& window, std::vector<MirrorChange>& changes) {
    // An id seen before gets back its earlier number.
    const WindowId number = numberFor(window.id);
    windows_.emplace(window.id, Window{.reported = window, .number = number});
    // Appended at the end, the place the Stacking handling treats as topmost.
    stacking_.push_back(window.id);
    changes.push_back({.kind = Kind::windowCreated, .window = number, .pid = window.pid});
    // The active id may have been named before the window arrived (see activate).
    if (active_ == window.id)
        changes.push_back({.kind = Kind::activated, .window = number, .pid = window.pid});
}

// A frame that moved and resized at once tells both, as the Mac does.
void BridgeMirror::change(const BridgeWindow& window, std::vector<MirrorChange>& changes) {
    Window& known = windows_.at(window.id);
    // Read before the exchange, since smallestSize depends on the reported minimum size that is
    // about to be replaced.
    const Size smallestBefore = smallestSize(known);
    const BridgeWindow before = std::exchange(known.reported, window);
    const AskedFrames::Outcome asked = known.asks.told(window.frame, before.frame, window.minSize);
    const auto tell = [&](Kind kind) {
        changes.push_back({.kind = kind, .window = known.number, .pid = window.pid});
    };
    if (before.frame.origin != window.frame.origin)
        tell(Kind::moved);
    // Resized is told for a new minimum size or known smallest size too, even when the frame's
    // size is the same.
    if (before.frame.size != window.frame.size || before.minSize != window.minSize ||
        smallestBefore != smallestSize(known))
        tell(Kind::resized);
    if (before.minimized != window.minimized)
        tell(window.minimized ? Kind::minimized : Kind::restored);
    if (before.caption != window.caption)
        tell(Kind::titleChanged);
    if (asked == AskedFrames::Outcome::askAgain)
        tell(Kind::frameOwed);
}

void BridgeMirror::tellReadChange(const Window& window, const Rect& before, Size smallestBefore,
                                  std::vector<MirrorChange>& changes) const {
    // The frame as frame() gives it now, owed ask included, compared with the one captured before
    // the lapse.
    const Rect after = frame(window);
    const auto tell = [&](Kind kind) {
        changes.push_back({.kind = kind, .window = window.number, .pid = window.reported.pid});
    };
    if (before.origin != after.origin)
        tell(Kind::moved);
    if (before.size != after.size || smallestBefore != smallestSize(window))
        tell(Kind::resized);
}

void BridgeMirror::remove(const std::string& id, std::vector<MirrorChange>& changes) {
    const auto known = windows_.find(id);
    if (known == windows_.end())
        return;
    changes.push_back(
        {.kind = Kind::windowDestroyed, .window = known->second.number, .pid = known->second.reported.pid});
    // A window destroyed mid-drag leaves no drag behind.
    if (dragged_ == known->second.number)
        dragged_.reset();
    windows_.erase(known);
    std::erase(stacking_, id);
    if (active_ == id)
        active_.reset();
}

// The bridge may name the active window before it tells of the window itself: the id is kept, and the
// window counts as activated once it is known.
void BridgeMirror::activate(const std::optional<std::string>& id, std::vector<MirrorChange>& changes) {
    // An unchanged id, nullopt included, tells nothing.
    if (id == active_)
        return;
    active_ = id;
    // An id not yet known is kept without a change; add tells it later.
    if (id && windows_.contains(*id)) {
        const Window& window = windows_.at(*id);
        changes.push_back({.kind = Kind::activated, .window = window.number, .pid = window.reported.pid});
    }
}

void BridgeMirror::setDesktops(std::vector<BridgeDesktop> desktops, const std::string& current,
                               std::vector<MirrorChange>& changes) {
    // Every desktop gets its SpaceId even when the list is unchanged.
    for (const BridgeDesktop& desktop : desktops)
        spaceFor(desktop.id);
    // Compares the whole list, order and names included.
    if (desktops != desktops_) {
        desktops_ = std::move(desktops);
        changes.push_back({.kind = Kind::desktopsChanged});
    }
    if (current != current_) {
        current_ = current;
        changes.push_back({.kind = Kind::currentDesktopChanged});
    }
}

const BridgeMirror::Window* BridgeMirror::window(WindowId number) const {
    const auto id = ids_.find(number);
    // ids_ outlives the windows, so a number of a removed window finds its id but no window, and
    // gives nullptr.
    return id == ids_.end() ? nullptr : window(id->second);
}

const BridgeMirror::Window* BridgeMirror::shownOrRetitled(const MirrorChange& change,
                                                          std::int32_t pid) const {
    // Only a windowCreated or titleChanged change for that pid yields a window.
    if (change.pid != pid ||
        (change.kind != MirrorChange::Kind::windowCreated && change.kind != MirrorChange::Kind::titleChanged))
        return nullptr;
    return window(change.window);
}

const BridgeMirror::Window* BridgeMirror::window(const std::string& id) const {
    const auto known = windows_.find(id);
    return known == windows_.end() ? nullptr : &known->second;
}

std::optional<WindowId> BridgeMirror::number(const std::string& id) const {
    const auto known = windows_.find(id);
    return known == windows_.end() ? std::nullopt : std::optional(known->second.number);
}

Rect BridgeMirror::frame(const Window& window) const {
    return window.asks.owed(window.reported.minSize).value_or(window.reported.frame);
}

bool BridgeMirror::owesFrame(const Window& window) const {
    return window.asks.owed(window.reported.minSize).has_value();
}

Size BridgeMirror::smallestSize(const Window& window) const {
    return window.asks.knownSmallest(window.reported.minSize);
}

void BridgeMirror::expect(WindowId number, const Rect& frame, MainQueue::Instant now) {
    const auto id = ids_.find(number);
    // A number whose window is gone is ignored.
    if (id == ids_.end() || !windows_.contains(id->second))
        return;
    Window& window = windows_.at(id->second);
    window.asks.ask(frame, window.reported.frame, now);
}

bool BridgeMirror::forgetLearnedMinimumSize(WindowId number) {
    const auto id = ids_.find(number);
    const auto known = id == ids_.end() ? windows_.end() : windows_.find(id->second);
    // Only a learned minimum size is cleared; one the window itself reports stays.
    if (known == windows_.end() || !known->second.reported.minSizeLearned)
        return false;
    known->second.reported.minSize = Size();
    known->second.reported.minSizeLearned = false;
    return true;
}

std::vector<MirrorChange> BridgeMirror::lapse(MainQueue::Instant now) {
    std::vector<MirrorChange> changes;
    for (auto& [id, window] : windows_) {
        const auto due = window.asks.due();
        // Windows without an ask, or whose ask is not yet due, are skipped.
        if (!due || now < *due)
            continue;
        // Captured before lapse changes the asks, so tellReadChange can compare against it.
        const Rect before = frame(window);
        const Size smallestBefore = smallestSize(window);
        const AskedFrames::Outcome asked =
            window.asks.lapse(window.reported.frame, window.reported.minSize, now);
        tellReadChange(window, before, smallestBefore, changes);
        if (asked == AskedFrames::Outcome::askAgain)
            changes.push_back({.kind = Kind::frameOwed, .window = window.number, .pid = window.reported.pid});
    }
    return changes;
}

std::optional<MainQueue::Instant> BridgeMirror::nextLapse() const {
    // The earliest due time over all windows; nullopt when no window has an ask.
    std::optional<MainQueue::Instant> next;
    for (const auto& [id, window] : windows_)
        if (const auto due = window.asks.due(); due && (!next || *due < *next))
            next = due;
    return next;
}

std::vector<const BridgeMirror::Window*> BridgeMirror::stacking() const {
    std::vector<const Window*> order;
    // stacking_ holds only ids in windows_: add appends, remove erases and the Stacking event
    // keeps only known ids.
    for (const std::string& id : stacking_)
        order.push_back(&windows_.at(id));
    return order;
}

std::vector<WindowId> BridgeMirror::windowsOf(std::int32_t pid) const {
    std::vector<WindowId> owned;
    // Listed in stacking order.
    for (const Window* window : stacking())
        if (window->reported.pid == pid)
            owned.push_back(window->number);
    return owned;
}

std::optional<WindowId> BridgeMirror::activeWindow() const {
    // An active id whose window is not yet known gives nullopt.
    return active_ ? number(*active_) : std::nullopt;
}

std::optional<std::string> BridgeMirror::currentDesktop() const {
    // An empty current desktop means none has been told.
    return current_.empty() ? std::nullopt : std::optional(current_);
}

std::optional<SpaceId> BridgeMirror::space(const std::string& desktop) const {
    const auto known = spaces_.find(desktop);
    return known == spaces_.end() ? std::nullopt : std::optional(known->second);
}

std::optional<std::string> BridgeMirror::desktop(SpaceId space) const {
    // Only desktops in the current list are found, though spaces_ still holds the SpaceIds of
    // earlier ones.
    for (const BridgeDesktop& desktop : desktops_)
        if (this->space(desktop.id) == space)
            return desktop.id;
    return std::nullopt;
}

} // namespace quillmere
