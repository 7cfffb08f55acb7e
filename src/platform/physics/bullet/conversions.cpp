/*
 * Reads position and rotation only; scale must be applied to shapes and anchors separately.
 */
#include "platform/physics/bullet/conversions.h"

#include "platform/scene/game_object.h"

namespace kv::bullet {

btTransform poseOf(const GameObject& object) {
    return btTransform(toBt(object.rotation()), toBt(object.position()));
}

}  // namespace kv::bullet
