/*
 * Turns one skin index into a set of visible parts and a shared material, starting with the
 * player's saved choice on the first frame. The index is checked against all four per-skin lists
 * before anything changes, so a bad one cannot leave the model half dressed.
 */
#include "player/ZRCharacterDetailsManager.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"

namespace {

void SetShown(engine::SkinnedMeshRenderer* part, bool show) {
  if (part) part->node().SetActive(show);
}

void Dress(engine::SkinnedMeshRenderer* part, const engine::MaterialRef& skin) {
  if (part) part->SetMaterial(skin);
}

}  // namespace

void ZRCharacterDetailsManager::OnFirstFrame() {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) RefreshObjects(holder->playerData.selectedSkin);
}

void ZRCharacterDetailsManager::RefreshObjects(int index) {
  const auto i = static_cast<size_t>(index);
  if (index < 0 || i >= Hairs.size() || i >= isBodyBack.size() || i >= isShirt.size() || i >= playerSkins.size()) {
    engine::Log::Error("ZRCharacterDetailsManager: no skin ", index, "; the character keeps its skin");
    return;
  }
  // Hide every hair first, since the previous index isn't remembered; an empty entry for the new
  // skin leaves the character without hair.
  for (auto& hair : Hairs) SetShown(hair.Get(), false);
  engine::SkinnedMeshRenderer* hair = Hairs[i].Get();
  SetShown(hair, true);
  SetShown(bodyBack.Get(), isBodyBack[i]);
  SetShown(shirt.Get(), isShirt[i]);
  const engine::MaterialRef& skin = playerSkins[i];
  Dress(hair, skin);
  Dress(bodyBack.Get(), skin);
  Dress(shirt.Get(), skin);
  // The body gets the material but is never shown or hidden here.
  Dress(bodymain.Get(), skin);
}
