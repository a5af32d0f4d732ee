#pragma once
// A stand-alone cinematic bullet: on its first frame it shows its effect, slows the game to 0.5 and
// flies along its forward axis each physics step; its real model shows after bulletActiveTime. Its
// camera's animation speeds it up again (ZR_BulletCamera).
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ZR_Bullet : public engine::Component {
  ENGINE_COMPONENT(ZR_Bullet)
 public:
  /// Game time scale while the cinematic bullet flies.
  static constexpr float kSlowTimeScale = 0.5f;
  /// speedMultiplier from the first frame.
  static constexpr float kStartMultiplier = 100.0f;

  float speed = 1500;                        ///< metres per second before the multiplier
  float speedMultiplier = 1;                 ///< factor on speed
  float DetectorLength = 2000;               ///< metres (scene value; no step reads it)
  float runningLenght = 10;                  ///< metres (scene value; no step reads it)
  engine::Ref<engine::Node> hitCamera;       ///< camera of the hit, hidden at the start
  float DestroyDuration = 1;                 ///< seconds (scene value; no step reads it)
  engine::Ref<engine::Node> bulletEffect;    ///< flight effect, restarted by the camera's speed-up
  float distance = 0;                        ///< the speed-up sets speedMultiplier = distance x 1.9
  engine::Ref<engine::Node> realBullet;      ///< the bullet's model, shown after bulletActiveTime
  float bulletActiveTime = 0.1f;             ///< game seconds before the model shows
  engine::Ref<engine::Node> fastHitCamera;   ///< second hit camera, hidden at the start

  static void RegisterMethods(engine::MethodTable& m);

  /// Cameras and model hidden, effect shown, time scale 0.5, speedMultiplier 100.
  void OnFirstFrame() override;
  /// Moves along the forward axis by speed x step x speedMultiplier.
  void OnFixedStep() override;
  /// Shows the bullet's model (called by name).
  void OnBulletMesh();
};
