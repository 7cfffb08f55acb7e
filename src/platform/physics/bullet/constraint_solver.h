// Bullet's sequential-impulse solver with three changes that let a bike of light
// and heavy parts settle in few passes:
//  - joints are solved in the order they were made (the template's order), not in
//    the order Bullet's island sort leaves them, so a step does not depend on how
//    a sort happened to fall;
//  - each joint row starts from a share of the impulse it needed in the last step,
//    as Bullet already does for contacts, so the weight and the drive carried
//    through the forks need not be found again from nothing every step;
//  - one constraint row is summed in the order of four-lane vector arithmetic,
//    in plain floats: the same bits wherever the game runs, with or without
//    vector units, where Bullet's own rows differ by build.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <unordered_map>
#include <vector>

namespace kv::bullet {

class ConstraintSolver final : public btSequentialImpulseConstraintSolver {
  public:
    // Drops what the solver keeps of a joint that has left the world.
    void forgetJoint(int userConstraintId) { lastImpulses_.erase(userConstraintId); }

    // Joints are told apart by their user constraint id, unique in the world.
    btScalar solveGroup(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                        int manifoldCount, btTypedConstraint** constraints, int constraintCount,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

  protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                          btPersistentManifold** manifolds, int manifoldCount,
                                          btTypedConstraint** constraints, int constraintCount,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                           const btContactSolverInfo& info) override;

  private:
    void warmStartJoints(float factor);
    void keepJointImpulses();

    // Each joint's row impulses at the end of its last step.
    std::unordered_map<int, std::vector<float>> lastImpulses_;
};

}  // namespace kv::bullet
