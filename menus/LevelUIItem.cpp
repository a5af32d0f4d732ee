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
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"

namespace {

constexpr float kTargetPictureSize = 128;

void AddEvent(const std::string& name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

}  // namespace

void LevelUIItem::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnLevelClick", &LevelUIItem::OnLevelClick);
  m.Add("OnByWathingAd", &LevelUIItem::OnByWathingAd);
}

void LevelUIItem::OnEnable() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (engine::Label* name = targetNameText.Get()) name->text = levelDetails.laocation;
  if (!holder) return;
  const auto picture = static_cast<size_t>(levelDetails.targetMainAnimal);
  if (engine::Image* image = targetImage.Get(); image && picture < holder->ListOfAnimalSprites.size()) {
    image->sprite = engine::Sprite::Make(holder->ListOfAnimalSprites[picture], kTargetPictureSize, kTargetPictureSize);
  }
  const int32_t unlocked = holder->playerData.LastUnlockedLevel_Mode1;
  const bool locked = unlocked < totalLevelsToUnlock;
  if (engine::Button* play = btnPlay.Get()) play->interactable = !locked;
  if (engine::Button* video = btnByAds.Get()) video->node().SetActive(locked);
  if (engine::Node* info = dinoLockInfo.Get()) info->SetActive(locked);
  if (engine::Label* left = dinloLevelsLeft.Get()) left->text = std::to_string(totalLevelsToUnlock - unlocked) + " LEVEL LEFT TO UNLOCK";
}

void LevelUIItem::OnLevelClick() {
  if (loading_) return;
  loading_ = true;
  MConstants::CurrentLevelNumber = levelId;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::DINO_MODE;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::LOADING);
  StartRoutine(LoadAfterDelay());
  AddEvent("Dino_" + std::to_string(levelId));
}

engine::Routine LevelUIItem::LoadAfterDelay() {
  co_await engine::Seconds{kLoadDelay};
  engine::Scenes::LoadAsync(std::string(LevelEnvName(levelDetails.levelEnv)));
}

void LevelUIItem::OnByWathingAd() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    MainMenuManager* menu = MainMenuManager::Instance.Get();
    if (engine::Node* popup = menu ? menu->noVideoPopup.Get() : nullptr) {
      popup->SetActive(true);
    } else {
      engine::Log::Error("LevelUIItem: no video ready and no popup to say so");
    }
    return;
  }
  engine::Ref<LevelUIItem> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    if (self) self->OnRewardSuccess(success);
  });
  AddEvent("RD_" + levelDetails.laocation);
}

void LevelUIItem::OnRewardSuccess(bool isSuccess) {
  if (isSuccess) OnLevelClick();
}

void ZRDinoWorld::OnEnable() {
  if (engine::Image* image = tabImage.Get(); image && !imageSprites.empty()) {
    image->sprite = imageSprites[0];
    image->SetNativeSize();
  }
  AddEvent("DinoTab");
}

void ZRDinoWorld::OnDisable() {
  if (engine::Image* image = tabImage.Get(); image && imageSprites.size() > 1) {
    image->sprite = imageSprites[1];
    image->SetNativeSize();
  }
}
