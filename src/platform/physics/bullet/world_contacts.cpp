// The world's contacts: Bullet's callback for every new contact point.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/world_internals.h"

namespace kv::bullet {
namespace {

// The collider a contact's side belongs to: the nearest shape up the wrapper
// chain that carries one (a compound's child, a mesh for its triangles).
const ColliderState* colliderOf(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent)
        if (const void* c = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<const ColliderState*>(c);
    return nullptr;
}

// After the internal-edge correction has turned a sphere's contact normal onto the
// face, the contact points are put where that normal says: straight under the
// centre. Left at the edge, the contact would push off-centre and make a spinning
// wheel hop.
void settleSphereContact(btManifoldPoint& cp, const btCollisionObjectWrapper& sphereSide,
                         const btCollisionObjectWrapper& triangleSide) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereSide.getCollisionShape());
    const auto& triangle = static_cast<const btTriangleShape&>(*triangleSide.getCollisionShape());
    const btTransform& meshPose = triangleSide.getWorldTransform();
    const btVector3 center = sphereSide.getWorldTransform().getOrigin();
    const btVector3 normal = cp.m_normalWorldOnB;
    btVector3 faceNormal;
    triangle.calcNormal(faceNormal);
    faceNormal = meshPose.getBasis() * faceNormal;
    btScalar distance = cp.m_distance1;
    if (btFabs(faceNormal.dot(normal)) > btScalar(0.9999))
        distance = (center - meshPose * triangle.m_vertices1[0]).dot(normal) - sphere.getRadius();
    cp.m_positionWorldOnA = center - normal * sphere.getRadius();
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - normal * distance;
    cp.m_localPointA = sphereSide.getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = meshPose.invXform(cp.m_positionWorldOnB);
    cp.m_distance1 = distance;
}

}  // namespace

// Every new or refreshed contact point: internal-edge correction against meshes
// (the mesh is always the manifold's second body), then the colliders' materials.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* side0, int, int,
                    const btCollisionObjectWrapper* side1, int partId1, int index1) {
    if (side1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, side1, side0, partId1, index1);
        if (side0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            settleSphereContact(cp, *side0, *side1);
    }
    const ColliderState* c0 = colliderOf(side0);
    const ColliderState* c1 = colliderOf(side1);
    if (c0 && c1) {
        cp.m_combinedFriction = (c0->component.friction + c1->component.friction) / 2;
        cp.m_combinedRestitution = (c0->component.restitution + c1->component.restitution) / 2;
        // A tyre resists rolling on whatever it rolls on; the track itself has none.
        cp.m_combinedRollingFriction =
            std::max(c0->component.rollingFriction, c1->component.rollingFriction);
    }
    return true;
}

}  // namespace kv::bullet
