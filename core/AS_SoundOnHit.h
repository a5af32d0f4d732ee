#pragma once
// A sound that plays when its effect is switched on: one clip of the list at random, fully 3D, its
// pitch following the time scale (never below 0.5) so that slow motion slows it too.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

class AS_SoundOnHit : public engine::Component {
  ENGINE_COMPONENT(AS_SoundOnHit)
 public:
  static constexpr float kMinPitch = 0.5f;

  engine::Ref<engine::AudioSource> audiosource;
  std::vector<engine::AudioClipRef> Sounds;

  void OnEnable() override;
  void OnFrame() override;

 private:
  bool Ready() const { return audiosource && !Sounds.empty(); }
  void FollowTimeScale();
};
