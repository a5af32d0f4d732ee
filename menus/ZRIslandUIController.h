#pragma once
// The island game's entry on the main menu: a tap-to-build button shown from campaign level 3 on,
// with a first-time hint until the player has used it.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class ZRIslandUIController : public engine::Component {
  ENGINE_COMPONENT(ZRIslandUIController)
 public:
  static constexpr const char* kIslandScene = "Island_Env";
  static constexpr float kLoadDelay = 2.0f;

  engine::Ref<engine::Node> tapToBuildMain, tutorialBg, tutorialObjects, btnTapToBuild;
  int32_t unlockedLevels = 3;
  bool tutorialDone = false;

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  /// The loading popup, then the island scene 2 s later.
  void OnTapToBuild();

 private:
  engine::Routine LoadIsland();
  bool loading_ = false;
};
