#include "level/rear_wheel_lock.h"

#include "bike/motorcycle_controller.h"
#include "platform/scene/component.h"

namespace level {

void lockRearWheel(kv::GameObject& part) {
    for (kv::GameObject* object = &part; object; object = object->parent()) {
        if (auto* bike = object->getComponent<Motorcycle_Controller>()) {
            bike->rearWheel->setRotationLocked(true);
            return;
        }
    }
    throw kv::MissingReference("no Motorcycle_Controller on " + part.path() + " or its parents");
}

}  // namespace level
