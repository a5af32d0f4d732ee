#pragma once
// The persistent sound holder: the button-click sound and a shared 2D audio source on which other
// parts play their one-shot sounds. The first holder stays; a later one destroys itself.
#include "engine/Component.h"
#include "engine/audio/Audio.h"

class SoundsManager : public engine::Component {
  ENGINE_COMPONENT(SoundsManager)
 public:
  /// The holder; absent until the first one has had its first frame.
  static inline engine::Ref<SoundsManager> instance;

  engine::AudioClipRef buttonClick;           ///< the click clip
  engine::Ref<engine::AudioSource> audioSource;  ///< the holder's own source, shared for one-shots

  /// Plays `buttonClick` once on `audioSource`.
  void PlayButtonClickSound();

  void OnFirstFrame() override;

  static void RegisterMethods(engine::MethodTable& m);
};
