#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

namespace detail {

void StepWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btCollisionWorld::updateAabbs();
    return;
  }
  // The dynamic bodies are exactly the library's moving bodies (kinematic ones join as collision
  // objects only, colliders' own objects are static or kinematic), taken in the order of its list of
  // objects as a walk over that list would take them.
  awake_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* r = m_nonStaticRigidBodies[i];
    if (!r->isStaticOrKinematicObject() && r->isActive()) awake_.push_back(r);
  }
  std::sort(awake_.begin(), awake_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  for (btCollisionObject* o : awake_) updateSingleAabb(o);
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == btScalar(0)) return;  // the library's own save does nothing then
  const bool sameStep = timeStep == savedStep_;
  savedStep_ = timeStep;
  // Every rigid body in the world is one of ours, so walking our records visits each kinematic one.
  for (const auto& entry : *bodies) {
    BodyEntry& b = *entry;
    if (!b.inWorld || !b.kinematic) continue;
    b.kinematicSkipped = sameStep && b.kinematicSettled && !b.kinematicMoved;
    if (b.kinematicSkipped) continue;
    btRigidBody& r = *b.rigid;
    if (r.getActivationState() == ISLAND_SLEEPING) {
      b.kinematicSettled = false;
      continue;
    }
    r.saveKinematicState(timeStep);
    b.kinematicSettled = !b.kinematicMoved;
    b.kinematicMoved = false;
  }
}

}  // namespace detail

using namespace detail;

void PhysicsWorld::FixedStep() {
  Impl& w = *impl_;
  w.suppressEvents = false;
  float dt = static_cast<float>(w.engine.clock().fixedDeltaTime);
  if (dt <= 0) return;
  w.SyncAll(dt, true);
  for (auto& b : w.bodies) {
    // A kinematic body whose last save was skipped and that has not been written since still holds
    // the velocity read before that step.
    if (b->kinematic && b->kinematicSkipped && !b->kinematicMoved) continue;
    b->preStepVelocity = FromBt(b->rigid->getLinearVelocity());
  }
  w.world.stepSimulation(dt, 0, dt);
  w.WriteBack();
  w.CollectAndDispatch();
}

}  // namespace engine
