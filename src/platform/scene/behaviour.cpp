/*
 * Hands a behaviour's delayed calls and routines to its world's scheduler, stamped with game time;
 * both need the component attached, since they go through gameObject().
 */
#include "platform/scene/behaviour.h"

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"

namespace kv {

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
    const OperationInfo* op = typeInfo().operation(operation);
    if (!op || op->arg != OpArgKind::none) {
        log(LogLevel::error, "{}: no operation \"{}\" without arguments to call later", describe(),
            operation);
        return;
    }
    World& w = gameObject().world();
    // The scheduler gets an absolute time: called at 12 with a delay of 1.5, the operation is due
    // at 13.5.
    w.scheduler().invoke(*this, *op, w.time().time + delaySeconds);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    World& w = gameObject().world();
    return w.scheduler().start(*this, std::move(routine), w.time().time, w.time().frame);
}

}  // namespace kv
