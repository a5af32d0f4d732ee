#pragma once
// A one-off hint on the HUD, shown each time its object is enabled: a text statement in the HUD's
// mission line and panel, or a picture in the HUD's hint image for a few seconds.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class InstructionText : public engine::Component {
  ENGINE_COMPONENT(InstructionText)
 public:
  /// Seconds from the enabling to the picture.
  static constexpr float kPictureDelay = 1.5f;
  /// Seconds the picture stays.
  static constexpr float kPictureSeconds = 4.0f;

  bool IsTexttype = false;               ///< true: a text hint; false: a picture hint
  std::string MissionStatment;           ///< the text hint
  engine::SpriteRef SpriteToDisplay;     ///< the picture hint
  engine::Ref<engine::Image> InstrutionImage;  ///< the HUD's hint image, taken on the first frame

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the HUD's hint image.
  void OnFirstFrame() override;
  /// Shows the hint.
  void OnEnable() override;

  /// The picture hint: after kPictureDelay the image shows the picture for kPictureSeconds.
  engine::Routine ShowMessageText();
};
