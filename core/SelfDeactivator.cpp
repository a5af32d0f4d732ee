/*
 * Schedules its own switch-off by method name, with one countdown pending at a time.
 */
#include "core/SelfDeactivator.h"

#include "core/ObjectPool.h"
#include "engine/Log.h"

void SelfDeactivator::OnEnable() {
  // A fresh activation restarts the full delay.
  CancelCalls("DeactiveSelf");
  CallLater("DeactiveSelf", timeToDecative);
}

void SelfDeactivator::DeactiveSelf() {
  if (isPoolObject) {
    if (ObjectPool* pool = ObjectPool::instance.Get()) {
      pool->PoolObject(&node());
      return;
    }
    engine::Log::Error("SelfDeactivator on ", node().name, " has no object pool to return to");
  }
  // Pool objects also get here when no pool exists, so they are still switched off.
  node().SetActive(false);
}
