// What the world's source files in this folder share with each other and with
// nothing else.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

namespace kv::bullet {

// The shape of a body without solid colliders and of the world side of joints.
btEmptyShape& noShape();

// Bullet's callbacks, installed when the world is made: every new or refreshed
// contact point (world_contacts.cpp), and pairs of colliders inside compounds
// (world_filtering.cpp).
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* side0, int partId0,
                    int index0, const btCollisionObjectWrapper* side1, int partId1, int index1);
bool childShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1);

}  // namespace kv::bullet
