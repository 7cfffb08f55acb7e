// What the world's source files in this folder share with each other and with
// nothing else.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

namespace kv::bullet {

// Keeps a list of bodies, colliders or joints in serial order (their components' creation
// order), which is the order they go into Bullet, whatever order they were built in.
template <class T>
void insertBySerial(std::vector<T*>& list, T* item) {
    list.insert(std::upper_bound(list.begin(), list.end(), item,
                                 [](const T* a, const T* b) { return a->serial < b->serial; }),
                item);
}

// The shape of a body without solid colliders and of the world side of joints.
btEmptyShape& noShape();

// Bullet's callbacks, installed when the world is made: every new or refreshed
// contact point (world_contacts.cpp), and pairs of colliders inside compounds
// (world_filtering.cpp).
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* side0, int partId0,
                    int index0, const btCollisionObjectWrapper* side1, int partId1, int index1);
bool childShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1);

}  // namespace kv::bullet
