#pragma once
// The troop-drop helicopter of the first-person levels: it lowers its rope and drops its characters
// one after another. A character can be shot while it hangs or slides down (a ragdoll copy takes its
// place and it counts one kill) or is handed over to the ground character that replaces it.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/TweenAnimation.h"

class HeleCopCtrl : public engine::Component {
  ENGINE_COMPONENT(HeleCopCtrl)
 public:
  /// Seconds the rope shows before the first character.
  static constexpr float kRopeLead = 3.0f;

  engine::Ref<engine::Node> Rope;
  std::vector<engine::Ref<engine::Node>> HeleChara;  ///< the characters, in drop order (two or three)
  float StartDeley = 5;            ///< seconds between the characters
  float DelaybetweenSpawning = 2;  ///< seconds before the rope

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  engine::Routine DropChracter();
};

class HeliCharatersCtrl : public engine::Component {
  ENGINE_COMPONENT(HeliCharatersCtrl)
 public:
  /// Layer a shot character moves to (wrecks: shots pass).
  static constexpr int kWreckLayer = 22;

  engine::Ref<engine::TweenAnimation> DropTween;  ///< the slide down the rope
  engine::Ref<engine::Node> AIChracter;           ///< the ground character that replaces it
  float health = 100;
  engine::Ref<engine::Node> RigCharacter;         ///< template of its ragdoll copy

  static void RegisterMethods(engine::MethodTable& m);

  /// A hit; the one that takes health to 0 or below kills it (once).
  void ApplyDamage(float damage);
  /// The ground character takes its place.
  void EnableAiCharater();
};

/// Bound in scenes; it does nothing.
class Helienemydead : public engine::Component {
  ENGINE_COMPONENT(Helienemydead)
};
