#pragma once
// A gunner helicopter of the first-person levels: it watches a cone in front of it and fires at the
// player while it sees him, as the machine-gun posts do (FOVDetection), and stops once the level is
// over. Shots smoke it at the first three points they strike; the hit that takes its health to 0
// blows it apart into pieces that fall on the wrecks' layer, and its kill counts 3 s later.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TweenPath.h"

class DestroableHelicopterCtRL : public engine::Component {
  ENGINE_COMPONENT(DestroableHelicopterCtRL)
 public:
  /// Layer of wrecks, which shots and the player pass.
  static constexpr int kWreckLayer = 22;
  /// Smoke points shown at most.
  static constexpr int kSmokePoints = 3;
  /// Seconds from the explosion to the kill report, and from the report to the settled wreck.
  static constexpr float kReportDelay = 3.0f;
  static constexpr float kSettleDelay = 3.0f;
  /// Seconds after the settling at which survival removes the pieces.
  static constexpr float kPieceRemoveDelay = 2.0f;

  engine::Ref<engine::Node> Explosion;               ///< shown as it blows apart
  std::vector<engine::Ref<engine::Node>> Smoke;      ///< smoke objects; the first three are used
  std::vector<engine::Ref<engine::Node>> Pieces;     ///< break-apart parts (each with a rigid body)
  engine::Ref<engine::TweenPath> FlightPath;         ///< its flight path
  int32_t FireNumber = 0;                            ///< hits taken
  float Health = 100;
  engine::Ref<engine::Node> myTransform;
  engine::Ref<engine::Node> player;
  float maxAngle = 60;                               ///< half-angle of the view cone, degrees
  float maxRadius = 80;                              ///< view distance, metres
  bool isInFov = false;
  bool isDead = false;
  engine::Ref<engine::Node> gun;
  engine::Ref<engine::Node> parentRoot;
  engine::Ref<engine::Node> muzzle;
  float PlayerDamage = 5;
  engine::Vec3 rayOrigin;
  engine::Vec3 targetDir;
  engine::Vec3 targetPos;
  uint32_t playerMask = engine::LayerMask::All;
  engine::Ref<engine::MinimapItem> MMIcon;
  bool isADrown = false;                             ///< kept for scenes; nothing reads it

  static void RegisterMethods(engine::MethodTable& m);

  /// The cone test of the gunners (FOVDetection::inFOV).
  static bool inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle, float maxRadius,
                    uint32_t mask = engine::LayerMask::All);

  /// Takes the player and the icon, starts firing; in survival it turns to face the player.
  void OnFirstFrame() override;
  void OnFrame() override;

  /// A hit at `hitPoint`: smoke on the first three, the break-apart at 0 health. Nothing once dead.
  void HelicoperGotShotted(engine::Vec3 hitPoint, float damage);
  /// Does nothing (scenes bind it).
  void EnemyDie() {}
  engine::Routine StartFiring();
  /// The kill report and the settling of the wreck after the break-apart.
  engine::Routine ExplosionAfterDeley();
  /// Shots that hurt the player so far.
  int hits() const { return hits_; }

 private:
  int hits_ = 0;
};
