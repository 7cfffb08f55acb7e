/*
 * Lets a behaviour schedule work on the current engine, either a named operation or a routine,
 * stamped with the engine's game clock.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflection.h"

namespace kv {

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
    const OperationInfo* op = typeInfo().operation(operation);
    if (!op || op->arg != OpArgKind::none) {
        log(LogLevel::error, "{}: no operation \"{}\" without arguments to call later", describe(),
            operation);
        return;
    }
    Engine& engine = Engine::current();
    // The delay counts in game time: at a time scale of 0.5, a delay of 2 falls due after about 4
    // real seconds.
    engine.scheduler().invoke(*this, *op, engine.time().time + delaySeconds);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    Engine& engine = Engine::current();
    return engine.scheduler().start(*this, std::move(routine), engine.time().time,
                                    engine.time().frame);
}

}  // namespace kv
