#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

namespace detail {

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // In place of the library's island manager, made and freed the way the library makes and frees its own.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands(*this);
  m_ownsIslandManager = true;
}

void StepWorld::DynamicBodies(std::vector<btCollisionObject*>& out, bool awakeOnly) const {
  out.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* r = m_nonStaticRigidBodies[i];
    if (!r->isStaticOrKinematicObject() && (!awakeOnly || r->isActive())) out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
}

void StepWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btCollisionWorld::updateAabbs();
    return;
  }
  DynamicBodies(awake_, true);
  for (btCollisionObject* o : awake_) updateSingleAabb(o);
}

void StepIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  world_.DynamicBodies(dynamic_, false);
  int index = 0;
  for (btCollisionObject* o : dynamic_) {
    o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void StepIslands::storeIslandActivationState(btCollisionWorld*) {
  // The same objects as the pass above: nothing joins or leaves the world between the two.
  btUnionFind& islands = getUnionFind();
  int index = 0;
  for (btCollisionObject* o : dynamic_) {
    o->setIslandTag(islands.find(index));
    islands.getElement(index).m_sz = o->getWorldArrayIndex();
    o->setCompanionId(-1);
    ++index;
  }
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
