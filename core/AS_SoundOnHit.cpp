/*
 * Plays one randomly picked clip on enable and then refreshes the pitch each frame; both steps do
 * nothing without an audio source or with an empty list.
 */
#include "core/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Random.h"

void AS_SoundOnHit::FollowTimeScale() {
  audiosource->SetPitch(std::max(engine::Time::timeScale(), kMinPitch));
}

void AS_SoundOnHit::OnEnable() {
  if (!Ready()) return;
  FollowTimeScale();
  audiosource->spatialBlend = 1;
  audiosource->PlayOneShot(Sounds[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(Sounds.size())))]);
}

void AS_SoundOnHit::OnFrame() {
  if (Ready()) FollowTimeScale();
}
