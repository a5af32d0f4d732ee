#pragma once
// A weapon lying in a first-person level. Taking it refills the weapon when the player owns it, or
// hands the weapon over in place of the gun in hand; either way the slots check the ammunition.
// In survival a pickup goes after 15 s; its body stops reacting to hits after 2.5 s. Marks and
// arrows stuck in it are handed back before it goes.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/Audio.h"

class WeaponPickup : public engine::Component {
  ENGINE_COMPONENT(WeaponPickup)
 public:
  /// Seconds a pickup stays in survival.
  static constexpr float kSurvivalStaySeconds = 15.0f;
  /// Seconds before the body stops reacting to hits.
  static constexpr float kSettleSeconds = 2.5f;
  /// Volume of the pickup and full sounds.
  static constexpr float kSoundVolume = 0.75f;

  engine::Ref<engine::Node> weaponObj;    ///< the slot object of the weapon it serves (found when it starts)
  engine::Ref<engine::Node> myTransform;  ///< its own object
  int32_t weaponNumber = 0;               ///< the weapon's number in the kit; gun id = weaponNumber - 1
  engine::Ref<engine::Node> weaponToDrop; ///< what the weapon drops in turn
  bool removeOnUse = true;                ///< taking it uses it up
  float removeTime = 0;                   ///< seconds (scene value)
  float startTime = 0;                    ///< game time DestroyWeapon started, seconds
  engine::AudioClipRef pickupSound;
  engine::AudioClipRef fullSound;
  engine::Ref<engine::Node> weaponPickupReticle;

  static void RegisterMethods(engine::MethodTable& m);

  /// The survival stay and the settle time.
  void OnCreate() override;
  /// Finds its weapon's slot and keeps out of the player's capsule.
  void OnFirstFrame() override;

  /// Taken by the player (see the header comment).
  void PickUpItem();
  /// Plays the pickup sound; when used up, hands back what is stuck in it and goes.
  void RemovePickup();
  /// Hands back the marks stuck in it and releases its arrows.
  void FreePooledObjects();
  /// The body no longer reacts to hits.
  void IgnoreHitforce();
  /// Goes `waitTime` seconds from now, after handing back what is stuck in it.
  engine::Routine DestroyWeapon(float waitTime);
};
