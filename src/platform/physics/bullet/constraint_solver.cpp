#include "platform/physics/bullet/constraint_solver.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv::bullet {

#if defined(__SSE2__)
namespace {

// Bullet's vectors are four floats, aligned only where its pools align them. The
// fourth float is padding: it is left out of every sum, so whatever it holds
// never reaches a velocity Bullet reads.
static_assert(sizeof(btVector3) == 4 * sizeof(float));

__m128 lanes(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// The relative velocity along the row: both bodies' Jacobian terms summed lane by
// lane, then across the first three lanes.
float rowVelocity(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    __m128 sum = _mm_mul_ps(lanes(c.m_contactNormal1), lanes(a.m_deltaLinearVelocity));
    sum =
        _mm_add_ps(sum, _mm_mul_ps(lanes(c.m_relpos1CrossNormal), lanes(a.m_deltaAngularVelocity)));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(c.m_contactNormal2), lanes(b.m_deltaLinearVelocity)));
    sum =
        _mm_add_ps(sum, _mm_mul_ps(lanes(c.m_relpos2CrossNormal), lanes(b.m_deltaAngularVelocity)));
    sum = _mm_and_ps(sum, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
    sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
    sum = _mm_add_ss(sum, _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(sum);
}

// The impulse the row asks for, added to what it has applied, before its limits.
float wantedTotal(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const float applied = c.m_appliedImpulse;
    return applied + c.m_rhs - applied * c.m_cfm - rowVelocity(a, b, c) * c.m_jacDiagABInv;
}

void addVelocity(btVector3& velocity, __m128 direction, __m128 amount) {
    _mm_storeu_ps(velocity.m_floats, _mm_add_ps(lanes(velocity), _mm_mul_ps(direction, amount)));
}

// Applies the change of a row's impulse to both bodies; returns the change as a
// velocity, which Bullet sums for its residual.
btScalar applyImpulse(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float total) {
    const float change = total - c.m_appliedImpulse;
    c.m_appliedImpulse = total;
    const __m128 amount = _mm_set1_ps(change);
    addVelocity(a.m_deltaLinearVelocity,
                _mm_mul_ps(lanes(c.m_contactNormal1), lanes(a.internalGetInvMass())), amount);
    addVelocity(a.m_deltaAngularVelocity, lanes(c.m_angularComponentA), amount);
    addVelocity(b.m_deltaLinearVelocity,
                _mm_mul_ps(lanes(c.m_contactNormal2), lanes(b.internalGetInvMass())), amount);
    addVelocity(b.m_deltaAngularVelocity, lanes(c.m_angularComponentB), amount);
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
#endif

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
#if defined(__SSE2__)
    setConstraintRowSolverGeneric(&solveBoundedRow);
    setConstraintRowSolverLowerLimit(&solvePushingRow);
#endif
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
