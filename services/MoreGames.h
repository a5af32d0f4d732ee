#pragma once
// The panel listing more games: the banner hides while it is open, and its buttons open store pages.
#include <string>

#include "engine/Component.h"

class MoreGames : public engine::Component {
  ENGINE_COMPONENT(MoreGames)
 public:
  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  void OnDisable() override;
  /// Opens the store page of `id` (a button passes an application id).
  void oNMoreGames(std::string id);
};
