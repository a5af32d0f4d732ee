#pragma once
// The ads layer's "no video" dialog: its button closes the dialog.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}

class NoVideoAlertDialogManager : public engine::Component {
  ENGINE_COMPONENT(NoVideoAlertDialogManager)
 public:
  static inline std::string descriptionText;
  engine::Ref<engine::Label> description;

  static void RegisterMethods(engine::MethodTable& m);
  /// Destroys the dialog's root object.
  void okButtonClicked();
};
