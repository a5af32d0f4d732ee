#pragma once
// Death reports of a first-person-kit enemy: the kit's enemy templates bind EnemyKilled or
// EnemyKilledInWave to their enemy's death. Either one hides the enemy's minimap icon.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/kits/MinimapItem.h"

class enemyCtrl : public engine::Component {
  ENGINE_COMPONENT(enemyCtrl)
 public:
  engine::Ref<engine::MinimapItem> MMIcon;  ///< the enemy's minimap icon; the first in its children when empty

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the first minimap icon among the children when none is set.
  void OnFirstFrame() override;
  /// One kill for the HUD's kill target; the icon goes.
  void EnemyKilled();
  /// One kill for the scene's wave sequencer; in survival mode also for the HUD, and the icon goes.
  void EnemyKilledInWave();

 private:
  void HideIcon();
};
