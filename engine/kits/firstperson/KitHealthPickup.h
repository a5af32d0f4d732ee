#pragma once
// A health pickup of the first-person kit: it gives the player its health (up to his maximum) and is
// used up, or plays its full sound when he needs none.
#include "engine/Component.h"
#include "engine/audio/Audio.h"

namespace engine {

class KitPlayer;

class KitHealthPickup : public Component {
  ENGINE_COMPONENT(KitHealthPickup)
 public:
  float healthToAdd = 25;
  bool removeOnUse = true;
  AudioClipRef pickupSound;
  AudioClipRef fullSound;

  /// Tells the game's hooks it exists.
  void OnCreate() override;
  /// Gives the health to `player`; false (full sound) when he is already full.
  bool GiveTo(KitPlayer& player);
};

}  // namespace engine
