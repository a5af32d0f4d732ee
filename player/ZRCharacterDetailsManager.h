#pragma once
// Dresses a character model in a skin: the skin's hair model, whether it shows the back and the
// shirt, and the skin's material on hair, back, shirt and body.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/SkinnedMeshRenderer.h"

class ZRCharacterDetailsManager : public engine::Component {
  ENGINE_COMPONENT(ZRCharacterDetailsManager)
 public:
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> Hairs;  ///< hair model per skin index
  std::vector<bool> isBodyBack;                                 ///< per skin index: the back shows
  std::vector<bool> isShirt;                                    ///< per skin index: the shirt shows
  engine::Ref<engine::SkinnedMeshRenderer> bodyBack;
  engine::Ref<engine::SkinnedMeshRenderer> shirt;
  engine::Ref<engine::SkinnedMeshRenderer> bodymain;
  std::vector<engine::MaterialRef> playerSkins;                 ///< material per skin index

  static void RegisterMethods(engine::MethodTable& m) { m.Add("RefreshObjects", &ZRCharacterDetailsManager::RefreshObjects); }

  /// Dresses the model in the record's selected skin (without a record the scene's skin stays).
  void OnFirstFrame() override;
  /// Dresses the model in skin `index`; an index without an entry is logged and changes nothing.
  void RefreshObjects(int index);
};
