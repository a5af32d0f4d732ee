/*
 * Starts a repeating call on the first frame; each call copies one template at the thrower's
 * position and ties the jump, the spin and the timed switch-off to that copy.
 */
#include "core/MangoTrowerCTRL.h"

#include "core/MangoCtrl.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"

void MangoTrowerCTRL::RegisterMethods(engine::MethodTable& m) { m.Add("throwMango", &MangoTrowerCTRL::throwMango); }

void MangoTrowerCTRL::OnFirstFrame() { CallRepeating("throwMango", kFirstThrowSeconds, SpawnDuration); }

void MangoTrowerCTRL::throwMango() {
  // The upper bound is exclusive: 0 to 12 pick the fruit, 13 to 19 the bomb.
  const int r = engine::Random::Int(0, 20);
  engine::Node* original = (r <= 12 ? Mango : Bomb).Get();
  engine::Node* target = CatchPoint.Get();
  if (!original || !target) {
    engine::Log::Error("MangoTrowerCTRL: a template or the catch point is missing");
    return;
  }
  // Counted after the check above, so a throw given up there does not raise `throws()`.
  ++throws_;
  engine::Node* copy = engine::Instantiate(*original, transform().position(), engine::Quat::Identity());
  const float height = engine::Random::Float(JumHightStart, JumHightEnd);
  engine::Tween::Jump(copy, target->transform.position(), height, 1, FlightDuration);
  engine::Tween::LocalRotate(copy, {0, 0, 360}, kSpinSeconds, engine::RotateMode::LocalAxisAdd)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetAutoKill(false)
      .SetEase(engine::Ease::Linear);
  // With a flight of 2 s the fruit goes off at 2 s, a bomb at 1.5 s.
  if (auto* fruit = copy->GetComponent<MangoCtrl>()) {
    fruit->DestroyMango(FlightDuration);
  } else {
    // The bomb's own component takes the same call by name.
    copy->CallMethod("DestroyMango", FlightDuration - kBombEarlier);
  }
  // Switched off when it lands and gone then: tweens tied to it end with it.
  engine::Destroy(copy, FlightDuration);
}
