#pragma once
// A suicide bomber of the first-person levels. Once it sees the player (in survival at once) it runs
// at him on its navigation agent, and within 3 m it blows up: the player takes 1000 damage, which
// kills him. Shot down first it collapses as a ragdoll and counts one kill; in survival it may leave
// a health pickup or a gun when the player needs one. A blown-up bomber reports no kill.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/kits/MinimapItem.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"

class SocideBoomber : public engine::Component {
  ENGINE_COMPONENT(SocideBoomber)
 public:
  /// The template's ShootCount is multiplied by this at start to give the health.
  static constexpr float kHealthScale = 20.0f;
  /// The blast goes off below this distance to the player, metres.
  static constexpr float kBlastDistance = 3.0f;
  /// Damage of the blast on the player.
  static constexpr float kBlastDamage = 1000.0f;
  /// Seconds from the death to the body being hidden.
  static constexpr float kBodyHideDelay = 4.0f;
  /// Seconds from a blast without a first-person player to the level's end.
  static constexpr float kStoryEndDelay = 4.0f;
  /// A survival kill drops health while the player has fewer hit points than this.
  static constexpr float kLowHealth = 30.0f;
  /// Kills without a drop after which the health and gun counters give one.
  static constexpr int32_t kHealthDropCount = 5;
  static constexpr int32_t kGunDropCount = 3;

  engine::Ref<engine::NavAgent> agent;       ///< own agent, taken at start
  engine::Ref<engine::Node> Player;          ///< the first-person player's object, taken at start
  engine::Ref<engine::Node> Explosion;       ///< shown at the blast
  engine::Ref<engine::Node> AgentMesh;       ///< visible body, hidden at the blast
  engine::Ref<engine::Animator> animator;    ///< own animator, taken at start
  float ShootCount = 5;                      ///< health (the template's value x kHealthScale once started)
  bool IsDie = false;                        ///< dead or blown up
  engine::Ref<engine::Node> Body;            ///< ragdoll root
  engine::Ref<engine::MinimapItem> MMIcon;   ///< minimap icon, found in the children at start
  engine::Ref<engine::Node> gunInst;         ///< the last pickup it dropped
  float maxAngle = 60;                       ///< half-angle of the view cone, degrees
  float maxRadius = 30;                      ///< view distance, metres
  bool isInFov = false;                      ///< shown by the editor view only
  bool StartFolowing = false;                ///< the bomber is chasing

  static void RegisterMethods(engine::MethodTable& m);

  /// The cone test of the gunners, with a line of sight against every layer.
  static bool inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle, float maxRadius);

  void OnFirstFrame() override;
  /// The look-out, the chase and the blast.
  void OnFrame() override;

  /// A hit: the one that takes ShootCount to 0 or below on a living bomber kills it.
  void DamageApplie(float Damage);
  /// The ragdoll takes over; the body goes kBodyHideDelay later.
  void EnableAiRegdol();
  engine::Routine DeactiveBody();
  /// A blast with no first-person player to hurt ends the level as lost.
  engine::Routine PlayStoryCameraWithDelay();
  /// The bomber blew up (as opposed to being shot down).
  bool blownUp() const { return blownUp_; }

 private:
  void Blast();
  void SurvivalDrop();
  void StartChase();

  bool blownUp_ = false;
  bool running_ = false;
};

/// A trigger that keeps a group of bombers hidden until the player first walks into it.
class BoomberEnableTrigger : public engine::Component {
  ENGINE_COMPONENT(BoomberEnableTrigger)
 public:
  std::vector<engine::Ref<engine::Node>> Boomber;  ///< the bombers it shows
  bool TempWave = false;                           ///< it has fired

  void OnFirstFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;
};
