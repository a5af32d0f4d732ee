/*
 * Draws one level button from the shared player record. RefreshState must be called again whenever
 * the selected level changes, since nothing here watches the record. It picks a picture, derives
 * the state by comparing levelID with the selected level, and uses that state to choose the badge.
 */
#include "menus/LevelUIController.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

PlayerDataSerializeable* LevelUIController::playerData() {
  // Points into the holder's own record, so the result must not be deleted or kept beyond the
  // holder.
  return PlayerDataController::Instance ? &PlayerDataController::Instance->playerData : nullptr;
}

void LevelUIController::RefreshState() {
  const PlayerDataSerializeable* record = playerData();
  if (!record) {
    engine::Log::Error("LevelUIController: no player data to draw level ", levelID);
    return;
  }
  // Dereferencing is valid here because a non-null record implies that Instance is set.
  const PlayerDataController& holder = *PlayerDataController::Instance;

  // The level's own picture, else any of the stand-in icons.
  std::string picture;
  if (const ZRLevelDetails* details = holder.LevelDetails(levelID); details && !details->menuLevelSprite.empty()) {
    picture = details->menuLevelSprite;
  } else if (!holder.tempLevelIcons.empty()) {
    picture = holder.tempLevelIcons[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(holder.tempLevelIcons.size())))];
  }
  if (targetImage && !picture.empty()) {
    targetImage->sprite = engine::Sprite::Make(picture, kPictureSize, kPictureSize);
    targetImage->SetNativeSize();
  }

  // With currentSelectLevel 5, level 5 is CURRENT, level 4 COMPLETED and level 6 LOCKED.
  if (levelID == record->currentSelectLevel) {
    levelState = MENU_LEVEL_STATE::CURRENT;
  } else if (levelID < record->currentSelectLevel) {
    levelState = MENU_LEVEL_STATE::COMPLETED;
  } else {
    levelState = MENU_LEVEL_STATE::LOCKED;
  }
  const auto state = static_cast<size_t>(levelState);
  // A badge list shorter than the enum keeps the previous badge.
  if (levelNotificationImage && state < levelNotificationSprite.size()) {
    levelNotificationImage->sprite = levelNotificationSprite[state];
  }
  if (chapterText) chapterText->text = engine::ToText(levelID);
}
