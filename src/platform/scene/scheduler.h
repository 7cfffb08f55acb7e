// Delayed calls by name and timed routines, counted in scaled game time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace kv {

class Behaviour;
struct OperationInfo;

class Scheduler {
  public:
    ~Scheduler();
    void invoke(Behaviour& owner, const OperationInfo& operation, double dueTime);
    RoutineHandle start(Behaviour& owner, Routine routine, double now, uint64_t frame);
    // Step 4 of the frame: due delayed calls, then routines waiting for time or a frame.
    void runDue(double now, uint64_t frame);
    // Step 7: routines waiting for the end of the frame.
    void runEndOfFrame(double now, uint64_t frame);
    // Ends the routines of a behaviour whose object was hidden or destroyed.
    void stopRoutinesOf(const Behaviour* owner);
    size_t pendingCalls() const { return calls_.size(); }
    size_t liveRoutines() const { return routines_.size(); }

  private:
    struct Call {
        Ref<Behaviour> owner;
        const OperationInfo* operation;
        double due;
        uint64_t order;
    };
    struct Slot {
        Ref<Behaviour> owner;
        Routine::Handle handle;
        std::shared_ptr<RoutineControl> control;
        double resumeAt = 0;
        uint64_t resumeAfterFrame = 0;
    };
    // Resumes one routine; returns false when it has finished (and frees it).
    bool resume(Slot& slot, double now, uint64_t frame);
    void dropFinished();

    std::vector<Call> calls_;
    std::vector<Slot> routines_;
    uint64_t nextOrder_ = 0;
};

}  // namespace kv
