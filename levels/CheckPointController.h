#pragma once
// The check-point chain's sound holder, one per scene: it plays the pick sound of a reached marker.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/Audio.h"

class CheckPointController : public engine::Component {
  ENGINE_COMPONENT(CheckPointController)
 public:
  /// The scene's holder; set when it is created.
  static inline engine::Ref<CheckPointController> instance;

  engine::Ref<engine::AudioSource> pickAudioSource;  ///< the sound of a reached marker

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("PlayPickSound", &CheckPointController::PlayPickSound);
  }

  void OnCreate() override { instance = this; }
  /// Plays the pick sound.
  void PlayPickSound() {
    if (engine::AudioSource* source = pickAudioSource.Get()) source->Play();
  }
};
