#pragma once
// Types its own label's text one character at a time, 0.06 s apart, with a typing sound meanwhile.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
}

class UITextTypeWriter : public engine::Component {
  ENGINE_COMPONENT(UITextTypeWriter)
 public:
  static constexpr float kCharacterSeconds = 0.06f;

  bool isStartOnEnable = true;
  engine::Ref<engine::AudioSource> typeWriterSound;

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  /// Takes the label's text as the story, clears it and types it again.
  void StartTextTyping();
  engine::Routine PlayText();

 private:
  std::string story_;
  bool typing_ = false;  // a typing run was cut off before its end (the label holds part of the story)
};
