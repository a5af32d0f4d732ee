#pragma once
// The settings panel's sound and graphics-quality switches. Each change goes into the player record
// and is saved at once; a quality change shows a short dialog for 1 s of real time first.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Node;
class Toggle;
}  // namespace engine

class SettingMenuManger : public engine::Component {
  ENGINE_COMPONENT(SettingMenuManger)
 public:
  static constexpr double kQualityDialogSeconds = 1.0;

  engine::Ref<engine::Toggle> toggleSound;
  engine::Ref<engine::Toggle> toggleQuality;
  engine::Ref<engine::Node> qualityDialog;       ///< shown while the quality change is applied
  engine::Ref<engine::Node> highQualityWarning;  ///< in the dialog, when switching to high quality
  engine::Ref<engine::Image> soundBg;            ///< shown while sound is off; optional

  static void RegisterMethods(engine::MethodTable& m);

  /// The switches show the record's settings (without reporting a change).
  void OnEnable() override;
  void ToggleSound();
  void ToggleQuality();
  engine::Routine DecrementCount();
  void changeQuality();
};
