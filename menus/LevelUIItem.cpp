/*
 * Handles a dinosaur level card and the tab that holds such cards. OnEnable reads the player
 * record and decides whether the card offers play or a video. Both routes end in OnLevelClick,
 * which fixes mode and level, shows the loading popup and starts the delayed scene load; the video
 * route gets there through OnRewardSuccess.
 */
#include "menus/LevelUIItem.h"

#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"
#include "services/AdsManager.h"

namespace {

constexpr float kTargetPictureSize = 128;

}  // namespace

void LevelUIItem::RegisterMethods(engine::MethodTable& m) {
  // These strings are the names the methods are called by from outside C++, so their spelling must
  // stay as it is.
  m.Add("OnLevelClick", &LevelUIItem::OnLevelClick);
  m.Add("OnByWathingAd", &LevelUIItem::OnByWathingAd);
}

void LevelUIItem::OnEnable() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (engine::Label* name = targetNameText.Get()) name->text = levelDetails.laocation;
  if (!holder) return;
  // The animal's enum value is the index into the sprite list; a value past the end leaves the
  // picture unchanged.
  const auto picture = static_cast<size_t>(levelDetails.targetMainAnimal);
  if (engine::Image* image = targetImage.Get(); image && picture < holder->ListOfAnimalSprites.size()) {
    image->sprite = engine::Sprite::Make(holder->ListOfAnimalSprites[picture], kTargetPictureSize, kTargetPictureSize);
  }
  const int32_t unlocked = holder->playerData.LastUnlockedLevel_Mode1;
  // With 10 levels required, a last unlocked level of 7 is locked with 3 left, while 10 is open.
  const bool locked = unlocked < totalLevelsToUnlock;
  if (engine::Button* play = btnPlay.Get()) play->interactable = !locked;
  if (engine::Button* video = btnByAds.Get()) video->node().SetActive(locked);
  if (engine::Node* info = dinoLockInfo.Get()) info->SetActive(locked);
  if (engine::Label* left = dinloLevelsLeft.Get()) left->text = std::to_string(totalLevelsToUnlock - unlocked) + " LEVEL LEFT TO UNLOCK";
}

void LevelUIItem::OnLevelClick() {
  if (loading_) return;
  loading_ = true;
  // Mode and level are global state and have to be set before the scene load begins.
  MConstants::CurrentLevelNumber = levelId;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::DINO_MODE;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::LOADING);
  StartRoutine(LoadAfterDelay());
  MenuEvent("Dino_" + std::to_string(levelId));
}

engine::Routine LevelUIItem::LoadAfterDelay() {
  co_await engine::Seconds{kLoadDelay};
  engine::Scenes::LoadAsync(std::string(LevelEnvName(levelDetails.levelEnv)));
}

void LevelUIItem::OnByWathingAd() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    ShowNoVideoPopup("LevelUIItem");
    return;
  }
  // The video may end after this card is gone, so the callback holds a Ref and tests it instead of
  // capturing a bare this.
  engine::Ref<LevelUIItem> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    if (self) self->OnRewardSuccess(success);
  });
}

void LevelUIItem::OnRewardSuccess(bool isSuccess) {
  if (!isSuccess || loading_) return;
  // The video-paid play is reported when the video has paid, not when it was asked for.
  MenuEvent("RD_" + levelDetails.laocation);
  OnLevelClick();
}

void ZRDinoWorld::OnEnable() {
  if (engine::Image* image = tabImage.Get(); image && !imageSprites.empty()) {
    image->sprite = imageSprites[0];
    image->SetNativeSize();
  }
  MenuEvent("DinoTab");
}

void ZRDinoWorld::OnDisable() {
  if (engine::Image* image = tabImage.Get(); image && imageSprites.size() > 1) {
    image->sprite = imageSprites[1];
    image->SetNativeSize();
  }
}
