/*
 * Carries out user commands. perform logs any refusal. carryOut refuses everything but TogglePause
 * while paused by hand, handles commands on Spaces, displays, profiles and the manager itself, and
 * sends every other command to performOnFocusedWindow. That method finds the focused tracked
 * window, its Space and that Space's geometry. editLayout then lets changeLayout edit the Space's
 * layout in place, and the Space is laid out again unless the change ends as none. A LayoutChange
 * can carry both an ending and a refusal, so a refused edit can still lead to a new layout write.
 */
#include "core/Overloaded.h"
#include "system/AXUIElement.h"
#include "wm/RefusedCommandLog.h"
#include "wm/WindowManagerCommandTarget.h"

#include <concepts>
#include <variant>

namespace quillmere {

namespace {

// The commands that change the focused window's Space; every other command acts on Spaces, displays,
// profiles or the manager itself, focused window or not. Each alternative is in exactly one of the two
// visits below, so a new one does not compile until it is handled.
template <class Alternative>
concept OnFocusedWindow =
    std::same_as<Alternative, Command::Focus> || std::same_as<Alternative, Command::CycleStack> ||
    std::same_as<Alternative, Command::Swap> || std::same_as<Alternative, Command::MoveBorder> ||
    std::same_as<Alternative, Command::SetLayout> || std::same_as<Alternative, Command::Mirror> ||
    std::same_as<Alternative, Command::Rotate> || std::same_as<Alternative, Command::Preselect> ||
    std::same_as<Alternative, Command::Join> || std::same_as<Alternative, Command::ToggleZoom> ||
    std::same_as<Alternative, Command::ToggleFloat> || std::same_as<Alternative, Command::Balance> ||
    std::same_as<Alternative, Command::PopOut> || std::same_as<Alternative, Command::PopIn> ||
    std::same_as<Alternative, Command::ToggleSplit> || std::same_as<Alternative, Command::Resize> ||
    std::same_as<Alternative, Command::Restore> || std::same_as<Alternative, Command::Place> ||
    std::same_as<Alternative, Command::Close> || std::same_as<Alternative, Command::SendToSpace> ||
    std::same_as<Alternative, Command::SendToDisplay> || std::same_as<Alternative, Command::SendStep> ||
    std::same_as<Alternative, Command::Toggle> || std::same_as<Alternative, Command::OpenSettings>;

} // namespace

// The refusal is logged in the user's words before the outcome goes back, so every refused command
// leaves a log line whatever the caller does with it.
CommandOutcome WindowManager::perform(const Command& command) {
    const CommandOutcome outcome = carryOut(command);
    logRefusal(outcome, command, services_.desktop.words);
    return outcome;
}

// Stores a callback in settling_ for the length of the call, then performs the command. If
// settling_ is still set afterwards, nothing took it: the outcome is returned at once and settled
// is never called. If it was cleared during perform, nullopt is returned and the outcome is left
// to the stored callback, which logs it and hands it to settled.
std::optional<CommandOutcome> WindowManager::perform(const Command& command, Settled settled) {
    // The command is captured by value, because the callback may be called after this call and its
    // caller's command are gone.
    settling_ = [this, command, settled = std::move(settled)](const CommandOutcome& outcome) {
        logRefusal(outcome, command, services_.desktop.words);
        settled(outcome);
    };
    const CommandOutcome outcome = perform(command);
    // The exchange also empties settling_, so a callback left over from this command never answers
    // for the next one.
    if (std::exchange(settling_, {}))
        return outcome;
    return std::nullopt;
}

CommandOutcome WindowManager::carryOut(const Command& command) {
    // Only TogglePause gets past a pause by hand, so the user can always resume.
    if (gates_.pausedByHand && !std::holds_alternative<Command::TogglePause>(command.value))
        return Refusal::Paused{};
    // Each manager-level alternative has its own lambda; the constrained generic lambda at the end
    // catches every alternative that satisfies OnFocusedWindow.
    return std::visit(Overloaded{
                          [this](const Command::TogglePause&) {
                              // togglePause reports nothing back, so the command ends as a default
                              // CommandOutcome with no refusal.
                              togglePause();
                              return CommandOutcome();
                          },
                          [this](const Command::FocusSpace& c) { return focusSpace(c.number); },
                          [this](const Command::StepSpace& c) { return stepSpace(c.forward); },
                          [this](const Command::StepFullScreen& c) { return stepFullScreen(c.forward); },
                          [this](const Command::LastSpace&) { return lastSpace(); },
                          [this](const Command::FocusDisplay& c) { return focusDisplay(c.forward); },
                          [this](const Command::Capture& c) { return profiles_.capture(c.name, false); },
                          [this](const Command::Load& c) { return profiles_.loadNamed(c.name); },
                          [this](const Command::Retile&) {
                              // Every visible Space is passed to writer_.askAgain before
                              // spaceChanged runs, so the pass that spaceChanged starts finds them
                              // marked.
                              for (const SpaceId space : spaces_.desktops().visible())
                                  writer_.askAgain(space);
                              spaceChanged();
                              return CommandOutcome();
                          },
                          [this](const Command::ToggleFullScreen&) { return toggleFullScreen(); },
                          [this](const Command::FullScreenPair&) { return pairFullScreen(); },
                          [this, &command](const OnFocusedWindow auto&) { return performOnFocusedWindow(command); },
                      },
                      command.value);
}

// Refuses with NoFocusedWindow or FocusedWindowUntracked when no tracked window has focus, and
// with FocusedWindowOnNoSpace when the window has no Space or no screen answers for it. Otherwise
// the outcome is the refusal carried by the layout change, or success.
CommandOutcome WindowManager::performOnFocusedWindow(const Command& command) {
    // The command, its layout write and what follows it read the Spaces once.
    const Spaces::OneReading reading(spaces_);
    const auto window = focusedWindow();
    if (!window || !tracked_.contains(window->id)) {
        const Refusal refusal =
            window ? Refusal(Refusal::FocusedWindowUntracked{}) : Refusal(Refusal::NoFocusedWindow{});
        // A hot key that does nothing would leave the user guessing.
        flashNotice(command.text() + ": " + refusal.text(services_.desktop.words));
        return refusal;
    }
    // Without a Space there is no layout to change: one stored under a made-up Space would never be shown.
    const auto space = spaceOf(*window);
    // geometry needs a screen for the Space. With no display, no main screen and no screens, it
    // gives nothing, and the command is refused as if there were no Space.
    const auto laidOut = space ? geometry(*space, spaces_.desktops()) : std::nullopt;
    if (!laidOut)
        return Refusal::FocusedWindowOnNoSpace{};
    // The same geometry goes to the edit and to the write that follows, so both work on one area
    // and gap.
    const LayoutChange change = editLayout(command, *window, *space, *laidOut);
    // The write happens even when the change carries a refusal. For example, a Swap east from the
    // rightmost tile ends as clearingRestorePoint with NoWindowThere, so the Space is still laid
    // out again.
    if (change.ending != Ending::none)
        layOut(*space, *laidOut);
    // The refusal is returned only after the layout write, so a refused edit never skips the write
    // its ending asked for.
    if (change.refusal)
        return *change.refusal;
    return {};
}

// The command changes the layout where the manager keeps it, so that no copy is made and stored back; a
// Space without a layout gets one only from a command that ends by storing it.
WindowManager::LayoutChange WindowManager::editLayout(const Command& command, const AXWindow& window,
                                                      SpaceId space, const SpaceGeometry& geometry) {
    // Starts as none: if changeLayout is never reached, nothing is stored or written.
    LayoutChange change = Ending::none;
    // Only a clearingRestorePoint ending calls endSizingRun. Resize and Restore end as
    // keepingRestorePoint and leave the run open.
    const auto changing = [&](SpaceLayout& layout) {
        CommandTarget target{window, space, geometry.area, geometry.spacing.gap, layout};
        change = changeLayout(command, target);
        if (change.ending == Ending::clearingRestorePoint)
            layout.endSizingRun();
    };
    // If layouts_.edit does not run the edit, the Space has no stored layout, and the command
    // works on a fresh one instead.
    if (layouts_.edit(space, changing))
        return change;
    // Built from the Space rules for the Space's desktop number, or with no number when the Space
    // has none.
    SpaceLayout fresh = layout(space);
    changing(fresh);
    // A fresh layout is kept only when the ending is not none, so Focus, CycleStack, or a refused
    // send on a Space with no layout stores nothing.
    if (change.ending != Ending::none)
        layouts_.storeLayout(space, std::move(fresh));
    return change;
}

// Edits target.layout in place and says how the command ends. Checks that can refuse run before
// the layout is touched.
WindowManager::LayoutChange WindowManager::changeLayout(const Command& command, CommandTarget& target) {
    using enum Ending;
    const WindowId window = target.window.id;
    SpaceLayout& layout = target.layout;
    const Rect& area = target.area;
    const double gap = target.gap;
    // A floating window, or any window of a Space laid out as float, has no tile and so no neighbours.
    const bool tiled = layout.mode != LayoutMode::float_ && layout.tree.contains(window);
    // NotTiled is checked before the neighbour, so a floating window is never told there is no
    // window in that direction.
    const auto lacksNeighbor = [&](Direction direction) -> std::optional<Refusal> {
        if (!tiled)
            return Refusal::NotTiled{};
        if (!layout.neighbor(window, direction, area))
            return Refusal::NoWindowThere{direction};
        return std::nullopt;
    };
    // Borders, splits and sizes are shared between tiles: a Space of one tile has none to edit. The edit
    // refuses what is missing around the window's own tile.
    const auto betweenTiles = [&](Ending ending, const auto& edit) -> LayoutChange {
        if (!tiled)
            return {ending, Refusal::NotTiled{}};
        // A root that is a tile means the tree holds only this window.
        if (layout.tree.root->isTile())
            return {ending, Refusal::OnlyTile{}};
        return {ending, edit()};
    };
    // Commands that write to the screen themselves leave nothing to lay out, or are refused.
    const auto unlessRefused = [](const CommandOutcome& outcome) -> LayoutChange {
        return LayoutChange(none, outcome.refusal());
    };
    return std::visit(
        Overloaded{
            [&](const Command::Focus& c) -> LayoutChange {
                // Focus ends as none: moving focus changes no layout and needs no write.
                if (const auto missing = lacksNeighbor(c.direction))
                    return *missing;
                focus(*layout.neighbor(window, c.direction, area));
                return none;
            },
            [&](const Command::CycleStack& c) -> LayoutChange {
                // A window outside a stack has no next member, so CycleStack refuses with
                // NotStacked.
                const auto next = layout.cycle(window, c.forward);
                if (!next)
                    return Refusal::NotStacked{};
                focus(*next);
                return none;
            },
            [&](const Command::Swap& c) -> LayoutChange {
                // The swap runs only if a neighbour exists, but the ending is clearingRestorePoint
                // either way, alongside any refusal.
                const auto missing = lacksNeighbor(c.direction);
                if (!missing)
                    layout.swap(window, c.direction, area);
                return {clearingRestorePoint, missing};
            },
            [&](const Command::MoveBorder& c) -> LayoutChange {
                return betweenTiles(clearingRestorePoint, [&]() -> std::optional<Refusal> {
                    // Checked before moving, so an axis with no border beside the window gives
                    // NoBorderThere instead of an edit.
                    if (!layout.tree.hasBorder(window, c.axis))
                        return Refusal::NoBorderThere{c.axis};
                    layout.moveBorder(window, c.axis, c.amount, area);
                    return std::nullopt;
                });
            },
            [&](const Command::SetLayout& c) -> LayoutChange {
                // Only the mode changes; the tree stays as it is, and the write that follows lays
                // it out in the new mode.
                layout.mode = c.mode;
                return clearingRestorePoint;
            },
            [&](const Command::Mirror& c) -> LayoutChange {
                layout.mirror(c.axis);
                return clearingRestorePoint;
            },
            [&](const Command::Rotate& c) -> LayoutChange {
                layout.rotate(c.rotation);
                return clearingRestorePoint;
            },
            [&](const Command::Preselect& c) -> LayoutChange {
                // Preselect needs the window's own tile, since the preselection is made against
                // it.
                if (!tiled)
                    return {clearingRestorePoint, Refusal::NotTiled{}};
                layout.preselect(c.direction, window);
                return clearingRestorePoint;
            },
            [&](const Command::Join& c) -> LayoutChange {
                const auto missing = lacksNeighbor(c.direction);
                if (!missing)
                    layout.join(window, c.direction, area, gap);
                return {clearingRestorePoint, missing};
            },
            [&](const Command::ToggleZoom&) -> LayoutChange {
                layout.toggleZoom(window);
                return clearingRestorePoint;
            },
            [&](const Command::ToggleFloat&) -> LayoutChange {
                // The Space's last focused tile is passed along with the window, so toggleFloat
                // can take it into account.
                layout.toggleFloat(window, layouts_.lastFocusedTile(target.space), area);
                return clearingRestorePoint;
            },
            [&](const Command::Balance&) -> LayoutChange {
                layout.balance();
                // The Space is passed to writer_.askAgain after balance, along with the write that
                // follows.
                writer_.askAgain(target.space);
                return clearingRestorePoint;
            },
            [&](const Command::PopOut&) -> LayoutChange {
                layout.popOut(window, area);
                return clearingRestorePoint;
            },
            [&](const Command::PopIn&) -> LayoutChange {
                // Refused without touching the layout when nothing was popped out.
                if (!layout.popped)
                    return {clearingRestorePoint, Refusal::NothingPoppedOut{}};
                layout.popIn();
                return clearingRestorePoint;
            },
            [&](const Command::ToggleSplit&) -> LayoutChange {
                return betweenTiles(clearingRestorePoint, [&]() -> std::optional<Refusal> {
                    layout.toggleSplit(window);
                    return std::nullopt;
                });
            },
            [&](const Command::Resize& c) -> LayoutChange {
                // Resize keeps the restore point, so a later Restore can still undo a run of
                // resizes.
                return betweenTiles(keepingRestorePoint, [&]() -> std::optional<Refusal> {
                    layout.resize(window, c.grow, area, gap, tracked_.tileMinimumSizes());
                    return std::nullopt;
                });
            },
            [&](const Command::Restore&) -> LayoutChange {
                // With no previous tree there is nothing to restore, and the command refuses.
                if (!layout.previousTree)
                    return {keepingRestorePoint, Refusal::NothingToRestore{}};
                layout.restore(area);
                return keepingRestorePoint;
            },
            [&](const Command::Place& c) -> LayoutChange { return place(c.region, target); },
            [&](const Command::Close&) { return unlessRefused(close(target.window)); },
            [&](const Command::SendToSpace& c) { return unlessRefused(sendToSpace(c.number, window, target.space)); },
            [&](const Command::SendToDisplay& c) {
                return unlessRefused(sendToDisplay(c.forward, window, target.space));
            },
            [&](const Command::SendStep& c) -> LayoutChange {
                // The step is refused when no adjacent desktop exists, or when it is the window's
                // own Space.
                const auto adjacent = adjacentDesktop(window, c.forward);
                if (!adjacent || adjacent->space == target.space)
                    return Refusal::NoOtherSpace{};
                sendToAdjacentSpace(window, c.forward);
                return none;
            },
            // Handled by the application before it gets here; all that is left is to lay the Space out again.
            [](const Command::Toggle&) -> LayoutChange { return clearingRestorePoint; },
            [](const Command::OpenSettings&) -> LayoutChange { return clearingRestorePoint; },
            // Never sent here: perform carries these out itself.
            []<class Other>(const Other&) -> LayoutChange
                requires(!OnFocusedWindow<Other>)
            { return none; },
        },
        command.value);
}

// Presses the window's close button through accessibility and ends as success once the button is
// found. The result of the press is ignored.
CommandOutcome WindowManager::close(const AXWindow& window) {
    const auto button = AXUIElementRef::value<AXElement>(ax_, window.element, AXAttribute::closeButton);
    if (!button)
        return Refusal::NoCloseButton{};
    // An application that refuses keeps its window, as after a click on its close button.
    (void)ax_.perform(*button, AXAction::press);
    return {};
}

} // namespace quillmere
