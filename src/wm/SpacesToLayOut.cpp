/*
 * Batches layout requests: add gathers Space ids and schedules a single zero-delay task on the
 * main queue, which lays out each gathered Space once. written drops a Space laid out meanwhile,
 * and the destructor cancels a task still pending.
 */
#include "wm/SpacesToLayOut.h"

#include <utility>

namespace quillmere {

SpacesToLayOut::SpacesToLayOut(MainQueue& queue, std::function<void(SpaceId)> layOut)
    : queue_(queue), layOut_(std::move(layOut)) {}

SpacesToLayOut::~SpacesToLayOut() {
    if (scheduled_)
        queue_.cancel(*scheduled_);
}

void SpacesToLayOut::add(SpaceId space) {
    gathered_.insert(space);
    if (!scheduled_)
        scheduled_ = queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this] { layOutGathered(); }));
}

void SpacesToLayOut::written(SpaceId space) { gathered_.erase(space); }

void SpacesToLayOut::layOutGathered() {
    // Reset first, so an add made while these layouts run schedules a fresh task.
    scheduled_.reset();
    // Each layout tells `written`, which would change the set while it is walked.
    const std::set<SpaceId> spaces = std::exchange(gathered_, {});
    for (SpaceId space : spaces)
        layOut_(space);
}

} // namespace quillmere
