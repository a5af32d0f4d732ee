#include "player/ZRDropArrow.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "levels/ZRCountDownImage.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRArrow.h"
#include "player/ZRCameraFollow.h"

using engine::Node;
using engine::Vec3;

namespace {

std::vector<engine::Collider*> CollidersOf(const Node& arrow) { return arrow.GetComponentsInChildren<engine::Collider>(true); }

}  // namespace

void ZRDropArrow::RegisterMethods(engine::MethodTable& m) {
  m.Add("SpawnArrows", &ZRDropArrow::SpawnArrows);
  m.Add("OnAttack", &ZRDropArrow::OnAttack);
  m.Add("OnReset", &ZRDropArrow::OnReset);
  m.Add("PlayHitSound", &ZRDropArrow::PlayHitSound);
  m.Add("ResetArrows", &ZRDropArrow::ResetArrows);
}

std::optional<Vec3> ZRDropArrow::LaunchVelocity(Vec3 start, Vec3 target, float angleDegrees, float gravity) {
  Vec3 flat(target.x - start.x, 0, target.z - start.z);
  const float d = flat.Magnitude();
  if (d <= 1e-5f) {
    // Straight below (or at) the start a body gets there by falling; straight above, never.
    if (target.y <= start.y) return Vec3::Zero();
    return std::nullopt;
  }
  if (gravity <= 0) return std::nullopt;
  const Vec3 u = flat / d;
  const float theta = angleDegrees * engine::Deg2Rad;
  const float cos = engine::Mathf::Cos(theta);
  const float denominator = engine::Mathf::Sin(2 * theta) + 2 * (start.y - target.y) * cos * cos / d;
  // At or below zero the target lies on or above the launch line: no speed at this angle reaches it.
  if (!(denominator > 0)) return std::nullopt;
  const float v = engine::Mathf::Sqrt(d * gravity / denominator);
  return Vec3(cos * v * u.x, engine::Mathf::Sin(theta) * v, cos * v * u.z);
}

Vec3 ZRDropArrow::RandomAround(Vec3 centre, float radius) {
  const float angle = engine::Random::Float(0, 2 * engine::PI);
  const float distance = radius * engine::Mathf::Sqrt(engine::Random::Unit());
  return centre + Vec3(engine::Mathf::Cos(angle) * distance, 0, engine::Mathf::Sin(angle) * distance);
}

void ZRDropArrow::SpawnArrows() {
  const Node* tmpl = arrowTemplate.Get();
  if (!tmpl) {
    engine::Log::Error("ZRDropArrow '", name(), "': no arrow template; the strike throws nothing");
    return;
  }
  for (int32_t i = 0; i < arrowCount; ++i) {
    Node* arrow = engine::Instantiate(*tmpl, Vec3::Zero(), engine::Quat::Identity(), &node());
    if (!arrow) continue;
    arrow->SetActive(false);
    if (auto* script = arrow->GetComponent<ZRArrow>()) script->initialParent = &node();
    // The arrows of a volley fly together and never knock one another off course.
    for (const auto& other : arrowList) {
      if (!other) continue;
      for (engine::Collider* a : CollidersOf(*arrow)) {
        for (engine::Collider* b : CollidersOf(*other)) engine::Physics::IgnoreCollision(a, b);
      }
    }
    arrowList.emplace_back(arrow);
  }
}

bool ZRDropArrow::Throw(size_t index, const Node& from, const Node& to) {
  Node* arrow = index < arrowList.size() ? arrowList[index].Get() : nullptr;
  if (!arrow) return false;
  const Vec3 launch = RandomAround(from.transform.position(), startSpreadRadius);
  Vec3 aim = to.transform.position();
  if (index >= 1 && index <= static_cast<size_t>(kLineArrows)) {
    aim += to.transform.right() * engine::Random::Float(-kLineSpread, kLineSpread);
  } else if (index > static_cast<size_t>(kLineArrows)) {
    aim = RandomAround(aim, targetSpreadRadius);
  }
  // The speed is worked out from the arrow's own launch point: from the launch centre it would carry
  // the arrow up to the spread radius past its mark.
  const float gravity = engine::Physics::gravity().Magnitude();
  std::optional<Vec3> velocity = LaunchVelocity(launch, aim, launchAngle, gravity);
  if (!velocity) {
    engine::Log::Warning("ZRDropArrow '", name(), "': arrow ", index, " cannot reach its mark at ", launchAngle,
                         " degrees; it stays in the quiver");
    return false;
  }
  // The physics steps the flight, taking each step's fall from the speed after it: half a step's worth
  // of gravity more at launch makes the stepped flight pass through the mark, not land short of it.
  velocity->y += gravity * engine::Time::fixedDeltaTime() / 2;
  arrow->transform.SetPositionAndRotation(launch, engine::Quat::Identity());
  arrow->SetParent(nullptr);
  arrow->SetActive(true);
  auto* body = arrow->GetComponent<engine::RigidBody>();
  if (!body) return true;  // a bodiless arrow just stands at its launch point
  body->SetKinematic(false);
  body->SetVelocity(*velocity);
  if (velocity->SqrMagnitude() > 0) body->MoveRotation(engine::Quat::LookRotation(*velocity));
  body->AddTorque(Vec3(kLaunchTorque, 0, 0));
  return true;
}

void ZRDropArrow::OnAttack() {
  if (IsAttackInProcess) return;
  IsAttackInProcess = true;
  isReset = false;
  const Node* from = pointA.Get();
  Node* to = pointB.Get();
  ZRCameraFollow* camera = CameraFollow.Get();
  if (!from || !to) {
    engine::Log::Error("ZRDropArrow '", name(), "': no launch point or no target; the strike is called off");
    OnReset();
    return;
  }
  bool followed = false;
  for (int32_t i = 0; i < arrowCount; ++i) {
    const bool thrown = Throw(static_cast<size_t>(i), *from, *to);
    if (i != 0 || !camera) continue;
    camera->pointB = to;
    if (thrown) {
      camera->SetTarget(arrowList[0].Get());
      followed = true;
    }
  }
  // With no first arrow in the air the camera watches the target itself.
  if (camera && !followed) camera->SetTarget(to);
  if (engine::AudioSource* source = AudioSource.Get(); source && flyEffect) source->PlayOneShot(flyEffect);
  // Arrows that meet nothing (a miss into the void) would never end the strike.
  CallLater("OnReset", flightTimeout);
}

void ZRDropArrow::OnReset() {
  if (isReset) return;
  isReset = true;
  CancelCalls("OnReset");
  CallLater("ResetArrows", kResetDelay);
}

void ZRDropArrow::PlayHitSound() {
  engine::Log::Error("Stop...");
  if (engine::AudioSource* source = AudioSource.Get(); source && hitSoundEffect) source->PlayOneShot(hitSoundEffect);
}

void ZRDropArrow::ResetArrows() {
  for (const auto& ref : arrowList) {
    Node* arrow = ref.Get();
    if (!arrow) continue;  // gone with what it stuck in
    arrow->SetActive(false);
    arrow->SetParent(&node());
    if (auto* body = arrow->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
    for (engine::Collider* c : CollidersOf(*arrow)) c->SetEnabled(true);
  }
  node().SetActive(false);
  IsAttackInProcess = false;
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) {
    side->ShowHideControls(true);
    side->ShowHideMainCamera(true);
    // The arrow button's wait starts over.
    if (Node* wait = side->arrowWaitObject.Get()) {
      wait->SetActive(true);
      if (auto* countDown = wait->GetComponent<ZRCountDownImage>()) countDown->OnReset();
    }
  }
  isReset = false;
}
