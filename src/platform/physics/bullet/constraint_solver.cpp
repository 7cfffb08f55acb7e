#include "platform/physics/bullet/constraint_solver.h"

#include <algorithm>

namespace kv::bullet {

namespace {

// The relative velocity along the row, summed in the order of a four-lane sum: each axis's
// Jacobian terms of both bodies in turn, then the axes as x + z first and y after. Plain float
// arithmetic in a fixed order (the build contracts none of it into fused multiply-adds), so a
// row gives the same bits on every platform, with or without vector units.
float axisVelocity(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c,
                   int axis) {
    float sum = c.m_contactNormal1[axis] * a.m_deltaLinearVelocity[axis];
    sum += c.m_relpos1CrossNormal[axis] * a.m_deltaAngularVelocity[axis];
    sum += c.m_contactNormal2[axis] * b.m_deltaLinearVelocity[axis];
    sum += c.m_relpos2CrossNormal[axis] * b.m_deltaAngularVelocity[axis];
    return sum;
}

float rowVelocity(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    // + 0.0f: the fourth lane, zero, keeps a -0 sum of y from staying -0 as the lanes did.
    return (axisVelocity(a, b, c, 0) + axisVelocity(a, b, c, 2)) +
           (axisVelocity(a, b, c, 1) + 0.0f);
}

// The impulse the row asks for, added to what it has applied, before its limits.
float wantedTotal(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const float applied = c.m_appliedImpulse;
    return applied + c.m_rhs - applied * c.m_cfm - rowVelocity(a, b, c) * c.m_jacDiagABInv;
}

// The fourth float of Bullet's vectors is padding, which nothing reads: it is left alone.
void addVelocity(btVector3& velocity, const btVector3& direction, const btVector3& scale,
                 float amount) {
    for (int axis = 0; axis < 3; ++axis) velocity[axis] += direction[axis] * scale[axis] * amount;
}

void addVelocity(btVector3& velocity, const btVector3& direction, float amount) {
    for (int axis = 0; axis < 3; ++axis) velocity[axis] += direction[axis] * amount;
}

// Applies the change of a row's impulse to both bodies; returns the change as a
// velocity, which Bullet sums for its residual.
btScalar applyImpulse(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float total) {
    const float change = total - c.m_appliedImpulse;
    c.m_appliedImpulse = total;
    addVelocity(a.m_deltaLinearVelocity, c.m_contactNormal1, a.internalGetInvMass(), change);
    addVelocity(a.m_deltaAngularVelocity, c.m_angularComponentA, change);
    addVelocity(b.m_deltaLinearVelocity, c.m_contactNormal2, b.internalGetInvMass(), change);
    addVelocity(b.m_deltaAngularVelocity, c.m_angularComponentB, change);
    return change / c.m_jacDiagABInv;
}

// A row whose accumulated impulse stays between a lower and an upper limit
// (joints, friction).
btScalar solveBoundedRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const float wanted = wantedTotal(a, b, c);
    const float total = wanted < c.m_lowerLimit   ? c.m_lowerLimit
                        : wanted > c.m_upperLimit ? c.m_upperLimit
                                                  : wanted;
    return applyImpulse(a, b, c, total);
}

// A row that can only push (contact normals).
btScalar solvePushingRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const float wanted = wantedTotal(a, b, c);
    return applyImpulse(a, b, c, wanted < c.m_lowerLimit ? c.m_lowerLimit : wanted);
}

}  // namespace

btScalar ConstraintSolver::solveGroup(btCollisionObject** bodies, int bodyCount,
                                      btPersistentManifold** manifolds, int manifoldCount,
                                      btTypedConstraint** constraints, int constraintCount,
                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                      btDispatcher* dispatcher) {
    std::sort(constraints, constraints + constraintCount,
              [](const btTypedConstraint* a, const btTypedConstraint* b) {
                  return a->getUserConstraintId() < b->getUserConstraintId();
              });
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount, info,
        debugDrawer, dispatcher);
}

btScalar ConstraintSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
    btTypedConstraint** constraints, int constraintCount, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount, info,
        debugDrawer);
    if (info.m_solverMode & SOLVER_USE_WARMSTARTING) warmStartJoints(info.m_warmstartingFactor);
    setConstraintRowSolverGeneric(&solveBoundedRow);
    setConstraintRowSolverLowerLimit(&solvePushingRow);
    return result;
}

btScalar ConstraintSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                                         const btContactSolverInfo& info) {
    keepJointImpulses();
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, bodyCount,
                                                                              info);
}

namespace {

// Calls `visit(joint, first row, row count)` for each joint's run of rows.
template <class Visit>
void forEachJoint(btConstraintArray& rows, Visit visit) {
    for (int first = 0; first < rows.size();) {
        const void* joint = rows[first].m_originalContactPoint;
        int count = 1;
        while (first + count < rows.size() && rows[first + count].m_originalContactPoint == joint)
            ++count;
        visit(*static_cast<const btTypedConstraint*>(joint), &rows[first], count);
        first += count;
    }
}

}  // namespace

// A joint whose rows changed (a limit reached or left) starts from nothing, as
// its rows no longer mean what they meant.
void ConstraintSolver::warmStartJoints(float factor) {
    forEachJoint(m_tmpSolverNonContactConstraintPool, [&](const btTypedConstraint& joint,
                                                          btSolverConstraint* rows, int count) {
        const auto last = lastImpulses_.find(joint.getUserConstraintId());
        if (last == lastImpulses_.end() || int(last->second.size()) != count) return;
        for (int i = 0; i < count; ++i) {
            btSolverConstraint& row = rows[i];
            const float impulse =
                std::min(std::max(factor * last->second[i], row.m_lowerLimit), row.m_upperLimit);
            row.m_appliedImpulse = impulse;
            btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
            btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
            a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(),
                                   row.m_angularComponentA, impulse);
            b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass(),
                                   row.m_angularComponentB, impulse);
        }
    });
}

void ConstraintSolver::keepJointImpulses() {
    forEachJoint(m_tmpSolverNonContactConstraintPool,
                 [&](const btTypedConstraint& joint, btSolverConstraint* rows, int count) {
                     std::vector<float>& kept = lastImpulses_[joint.getUserConstraintId()];
                     kept.resize(count);
                     for (int i = 0; i < count; ++i) kept[i] = rows[i].m_appliedImpulse;
                 });
}

}  // namespace kv::bullet
