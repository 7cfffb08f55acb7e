#include "platform/scene/scheduler.h"

#include <algorithm>

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv {

Scheduler::~Scheduler() {
    for (Slot& slot : routines_)
        if (slot.handle) slot.handle.destroy();
}

void Scheduler::invoke(Behaviour& owner, const OperationInfo& operation, double dueTime) {
    calls_.push_back({Ref<Behaviour>(&owner), &operation, dueTime, nextOrder_++});
}

RoutineHandle Scheduler::start(Behaviour& owner, Routine routine, double now, uint64_t frame) {
    Slot slot;
    slot.owner = Ref<Behaviour>(&owner);
    slot.handle = routine.release();
    KV_ASSERT(slot.handle, "{}: a routine started from a moved-from Routine", owner.describe());
    slot.control = std::make_shared<RoutineControl>();
    RoutineHandle handle(slot.control);
    // The first step runs at once, before startRoutine returns.
    if (resume(slot, now, frame)) routines_.push_back(std::move(slot));
    return handle;
}

bool Scheduler::resume(Slot& slot, double now, uint64_t frame) {
    Behaviour* owner = slot.owner.get();
    if (!owner || slot.control->stopRequested) {
        slot.control->finished = true;
        slot.handle.destroy();
        slot.handle = {};
        return false;
    }
    KV_ASSERT(!slot.handle.done(), "{}: a finished routine resumed", owner->describe());
    slot.handle.resume();
    auto& promise = slot.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log(LogLevel::error, "{}: timed routine stopped: {}", owner->describe(), e.what());
        }
    }
    if (slot.handle.done()) {
        slot.control->finished = true;
        slot.handle.destroy();
        slot.handle = {};
        return false;
    }
    // Every wait lasts at least until the next frame.
    slot.resumeAfterFrame = frame;
    slot.resumeAt = promise.wait == WaitKind::seconds ? now + promise.seconds : now;
    return true;
}

void Scheduler::runDue(double now, uint64_t frame) {
    // Delayed calls due now, earliest first; calls made while running wait for a later pass.
    const uint64_t passLimit = nextOrder_;
    std::vector<Call> due;
    std::erase_if(calls_, [&](const Call& c) {
        if (!c.owner) return true;  // its object is gone: the call is dropped
        if (c.order < passLimit && c.due <= now) {
            due.push_back(c);
            return true;
        }
        return false;
    });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Call& call : due) {
        Behaviour* owner = call.owner.get();
        if (!owner) continue;
        owner->gameObject().world().callEntry(*owner, call.operation->name.c_str(),
                                              [&] { call.operation->call(*owner, OpArg{}); });
    }

    // Routines waiting for time or a frame. Routines started during the pass are appended
    // and not resumed until the next pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = routines_[i];
        if (!slot.handle) continue;
        const WaitKind wait = slot.handle.promise().wait;
        if (wait == WaitKind::endOfFrame && !slot.control->stopRequested && slot.owner) continue;
        if (frame <= slot.resumeAfterFrame && !slot.control->stopRequested && slot.owner) continue;
        if (wait == WaitKind::seconds && now < slot.resumeAt && !slot.control->stopRequested &&
            slot.owner)
            continue;
        Slot copy = slot;  // resume may append to routines_ and move the vector
        const bool alive = resume(copy, now, frame);
        routines_[i] = copy;
        if (!alive) routines_[i].handle = {};
    }
    dropFinished();
}

void Scheduler::runEndOfFrame(double now, uint64_t frame) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = routines_[i];
        if (!slot.handle || slot.handle.promise().wait != WaitKind::endOfFrame) continue;
        Slot copy = slot;
        const bool alive = resume(copy, now, frame);
        routines_[i] = copy;
        if (!alive) routines_[i].handle = {};
    }
    dropFinished();
}

void Scheduler::stopRoutinesOf(const Behaviour* owner) {
    for (Slot& slot : routines_) {
        // The frame is freed at the next pass: the routine may be the one running now.
        if (slot.handle && slot.owner.get() == owner) slot.control->stopRequested = true;
    }
}

void Scheduler::dropFinished() {
    std::erase_if(routines_, [](const Slot& s) { return !s.handle; });
}

}  // namespace kv
