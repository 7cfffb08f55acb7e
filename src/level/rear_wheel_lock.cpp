/*
 * Climbs from a part through its parents to the bike's controller. A failed search gives
 * bikeCarrying's caller a null, which BodyTrigger accepts at set-up, while lockRearWheel throws
 * instead.
 */
#include "level/rear_wheel_lock.h"

#include "bike/motorcycle_controller.h"
#include "platform/scene/component.h"

namespace korvane::level {

Motorcycle_Controller* bikeCarrying(kv::GameObject& part) {
    for (kv::GameObject* object = &part; object; object = object->parent())
        if (auto* bike = object->getComponent<Motorcycle_Controller>()) return bike;
    return nullptr;
}

void lockRearWheel(kv::GameObject& part) {
    Motorcycle_Controller* bike = bikeCarrying(part);
    if (!bike)
        throw kv::MissingReference("no Motorcycle_Controller on " + part.path() +
                                   " or its parents");
    bike->rearWheel->setRotationLocked(true);
}

}  // namespace korvane::level
