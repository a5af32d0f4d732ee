#pragma once
// The weapon model shown in front of the zoomed camera of the wave levels: it rises with the zoom,
// lowers when the zoom ends, points at the aim point, and flashes its muzzle and a tracer on each shot.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/physics/Physics.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class ZRFPSWeapon : public engine::Component {
  ENGINE_COMPONENT(ZRFPSWeapon)
 public:
  /// Shortest time between two animated muzzle flashes, seconds.
  static constexpr float kFlashInterval = 0.08f;
  /// How long an animated flash stays on, seconds.
  static constexpr float kFlashSeconds = 0.05f;
  /// Hits nearer than this (metres) leave the tracer along the barrel.
  static constexpr float kTracerMinDistance = 7.0f;

  engine::Ref<engine::Animator> Animator;             ///< the model's animator: "Ready", "Neutral", "Fire"
  engine::Ref<engine::Node> muzzleParticles;          ///< muzzle-flash object
  engine::Ref<engine::ParticleSystem> TraceParticles;  ///< tracer
  engine::Ref<engine::Node> weapon;                   ///< the model turned toward the aim point
  engine::Ref<engine::Node> ikTarget;                 ///< the aim point
  bool isAnimateMuzzle = false;                       ///< flash by a short timed sequence, at most one per 80 ms

  static void RegisterMethods(engine::MethodTable& m);

  /// The zoom started: the model rises ("Ready").
  void Show();
  /// The zoom ended: the model lowers ("Neutral").
  void Hide();
  /// A shot whose ray gave `hit` (an empty record after a miss): fire pose, muzzle flash, tracer.
  void OnFire(const engine::RayHit& hit);

  void OnFrame() override;

 private:
  engine::Routine FlashMuzzle();
  float lastFireTime = 0;
};
