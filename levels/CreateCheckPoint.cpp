/*
 * Lets a scene binding call createObject by name to copy a marker template; a missing template is
 * logged, and without a position node the copy is simply not moved.
 */
#include "levels/CreateCheckPoint.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void CreateCheckPoint::RegisterMethods(engine::MethodTable& m) { m.Add("createObject", &CreateCheckPoint::createObject); }

void CreateCheckPoint::createObject() {
  const engine::Node* original = clone.Get();
  if (!original) {
    engine::Log::Error("CreateCheckPoint ", node().Path(), ": no marker to copy");
    return;
  }
  engine::Node* copy = engine::Instantiate(*original);
  if (const engine::Node* at = transformPos.Get()) copy->transform.SetPosition(at->transform.position());
  copy->SetParent(parent.Get());
}
