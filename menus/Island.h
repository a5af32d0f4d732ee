#pragma once
// One island of the island game: objects built one after another in order; the island is complete
// when all are, and unlocks the next island. A locked island shows in black with no objects.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class IslandBuildController;
class IslandObjectToReveal;
class IslandObjectsToHide;

class Island : public engine::Component {
  ENGINE_COMPONENT(Island)
 public:
  std::string islandName;  ///< key prefix
  std::vector<engine::Ref<IslandObjectToReveal>> islandObjects;  ///< in build order
  std::vector<engine::Ref<IslandObjectsToHide>> islandObjectsToHide;
  bool isIslandCompleted = false;
  bool canBuild = false;
  engine::Ref<IslandObjectToReveal> currentIslandObject;
  engine::Ref<IslandBuildController> buildController;
  float positionValueX = 0;       ///< x of the view's target for this island
  engine::Ref<Island> previousIsland;  ///< completed first; none for the first island

  /// Locks or unlocks the island, shows its completed objects and the one being built; true when
  /// every object is complete.
  bool CheckCompleted();
  /// After an object is complete: the next one, or the island's completion.
  void OnObjectCompleteted();
  /// Hides every object.
  void HideIsland();
  /// Every object back to the start of its build.
  void ResetIsland();

  std::string CompletedKey() const { return islandName + "cmp"; }
};
