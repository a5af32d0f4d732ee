/*
 * Derived fixtures build a scene with the placing helpers, step the host, then query the world or
 * read the journal. Each recorder attached through the fixture appends to the one journal the
 * fixture owns, so lines from several recorders appear in the order their callbacks ran. Taking
 * the journal empties it, which lets a test check one phase at a time.
 */
#pragma once
// A host whose frames are exactly one physics step long, with helpers to place colliders and record
// the trigger and contact callbacks they receive.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace physics_test {

inline engine::EngineSettings OneStepPerFrame() {
  engine::EngineSettings s;
  // In seconds: ten frames cover 0.2 s, and one frame of gravity adds 9.81 * 0.02 = 0.196 m/s of
  // fall.
  s.frameStep = 0.02;
  return s;
}

// Writes "label:begin:other" and so on into a journal shared by the test.
class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  // Not owned; while null, no lines are written, but contacts are still kept and the hooks still
  // run.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::function<void(engine::Collider&)> onBegin;
  std::function<void(const engine::Contact&)> onContact;
  std::vector<engine::Contact> contacts;

  void OnTriggerBegin(engine::Collider& c) override {
    // Written before the hook runs, so anything the hook itself logs comes after this line.
    Write("begin", c);
    if (onBegin) onBegin(c);
  }
  void OnTriggerStay(engine::Collider& c) override { Write("stay", c); }
  void OnTriggerEnd(engine::Collider& c) override { Write("end", c); }
  void OnContactBegin(const engine::Contact& c) override {
    contacts.push_back(c);
    Write("contact", *c.collider);
    if (onContact) onContact(c);
  }

 private:
  void Write(const char* what, engine::Collider& c) {
    if (journal) journal->push_back(label + ":" + what + ":" + c.node().name);
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  PhysicsTest() : EngineTest(OneStepPerFrame()) {}

  engine::PhysicsWorld& world() { return host().System<engine::PhysicsWorld>(); }

  engine::Node* Place(const std::string& name, engine::Vec3 at, int layer = 0) {
    engine::Node* n = Make(name);
    n->transform.SetLocalPosition(at);
    n->layer = layer;
    return n;
  }
  // The size is the full edge length: height 1 centred at y = -0.5 puts the top at y = 0.
  engine::BoxCollider* Box(const std::string& name, engine::Vec3 at, engine::Vec3 size, int layer = 0) {
    auto* b = Place(name, at, layer)->AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    return b;
  }
  engine::SphereCollider* Sphere(const std::string& name, engine::Vec3 at, float radius, int layer = 0) {
    auto* s = Place(name, at, layer)->AddComponent<engine::SphereCollider>();
    s->SetRadius(radius);
    return s;
  }
  Recorder* Record(engine::Node* n, const std::string& label) {
    auto* r = n->AddComponent<Recorder>();
    r->journal = &journal_;
    r->label = label;
    return r;
  }
  // The journal lines written since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(journal_);
    // A moved-from vector has an unspecified value, so it is cleared explicitly; recorders keep
    // pointing at the same object.
    journal_.clear();
    return out;
  }

  std::vector<std::string> journal_;
};

}  // namespace physics_test
