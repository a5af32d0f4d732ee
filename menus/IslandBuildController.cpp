/*
 * Runs the island building scene: holding the build button spends gold every frame while the
 * current island's current object builds. The gold is held here as a fraction-keeping number and
 * written back to the player record by SaveGold when it runs out, is topped up, or the scene is
 * left. FindIsland picks the first unfinished island and is run again after each completed one.
 * The object's state follows the button with a delay of kHoldDelay through CallLater, and isDown
 * links the two.
 */
#include "menus/IslandBuildController.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/QualitySettings.h"
#include "engine/rendering/UiParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/Island.h"
#include "menus/IslandObjectToReveal.h"
#include "menus/RewardedVideo.h"
#include "services/EventAnalyticsScript.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

constexpr int kIslandQuality = 5;

}  // namespace

// SetStateByWait, SetStopVyWait and FindIsland are also named as strings in CallLater and
// CancelCalls below, so a rename has to change both places.
void IslandBuildController::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnBuildDown", &IslandBuildController::OnBuildDown);
  m.Add("OnBuildUp", &IslandBuildController::OnBuildUp);
  m.Add("OnGetFreeGold", &IslandBuildController::OnGetFreeGold);
  m.Add("OnRewardSuccess", &IslandBuildController::OnRewardSuccess);
  m.Add("OnAddGold", &IslandBuildController::OnAddGold);
  m.Add("OnExitBtn", &IslandBuildController::OnExitBtn);
  m.Add("OnIslandSelected", &IslandBuildController::OnIslandSelected);
  m.Add("OnReset", &IslandBuildController::OnReset);
  m.Add("FindIsland", &IslandBuildController::FindIsland);
  m.Add("OnCurrentIslandSellected", &IslandBuildController::OnCurrentIslandSellected);
  m.Add("SetStateByWait", &IslandBuildController::SetStateByWait);
  m.Add("SetStopVyWait", &IslandBuildController::SetStopVyWait);
  m.Add("OnNextIslandStopForceBully", &IslandBuildController::OnNextIslandStopForceBully);
  m.Add("SetPercentageObject", &IslandBuildController::SetPercentageObject);
  m.Add("SetTutorial", &IslandBuildController::SetTutorial);
  m.Add("OnIslandBuildComplteted", &IslandBuildController::OnIslandBuildComplteted);
  m.Add("SetGoldAmmount", &IslandBuildController::SetGoldAmmount);
}

void IslandBuildController::OnCreate() { Instance = this; }

IslandObjectToReveal* IslandBuildController::CurrentObject() const {
  const Island* island = currentIsland.Get();
  return island ? island->currentIslandObject.Get() : nullptr;
}

void IslandBuildController::OnFirstFrame() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  // lastGold is the amount that counts as a full bar. It has to be set with goldAmmount before
  // FindIsland, which chooses between the build and free gold buttons by the gold left.
  goldAmmount = lastGold = holder ? static_cast<double>(holder->playerData.PlayerGold) : kGoldWithoutRecord;
  SetGoldAmmount();
  SetShown(btnFreeGold, goldAmmount <= 0);
  SetShown(btnBuild, goldAmmount > 0);
  FindIsland();
  if (AdsManager* ads = AdsManager::instance.Get()) ads->RemoveBanner();
  SetShown(tutorialAnim, true);
  SetShown(confettiObject, false);
  engine::QualitySettings::SetQualityLevel(kIslandQuality);
}

// The label shows whole gold and the bar the share of lastGold that is left: 750 of 1000 fills it
// to 0.75. A lastGold of zero gives an empty bar instead of a division by zero.
void IslandBuildController::SetGoldAmmount() {
  if (engine::Label* label = goldText.Get()) label->text = engine::ToText(static_cast<int64_t>(std::floor(goldAmmount)));
  if (engine::Image* bar = fillImage.Get()) bar->SetFillAmount(lastGold > 0 ? static_cast<float>(goldAmmount / lastGold) : 0.0f);
}

void IslandBuildController::OnFrame() {
  if (!consumeCoins) return;
  // The cost of one frame can be less than one gold, so the fraction is kept: a rate of 50 at 0.02
  // s and a factor of 0.5 takes 0.5. The max stops the last frame from going below zero.
  goldAmmount = std::max(0.0, goldAmmount - static_cast<double>(decrementRate) * engine::Time::deltaTime() * OverAllSpeedFactor);
  SetGoldAmmount();
  if (goldAmmount > 0) return;
  // OnBuildUp clears consumeCoins, so this part runs once when the gold runs out and not on every
  // frame after.
  OnBuildUp();
  SetTutorial();
  SetShown(btnFreeGold, true);
  SetShown(btnBuild, false);
  SetShown(highlighterImage, false);
  SaveGold();
}

// Rounds down, so a part of a coin already spent costs the whole coin. An unchanged amount is not
// saved again, which makes it cheap to call on every way out.
void IslandBuildController::SaveGold() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  const auto gold = static_cast<int32_t>(std::floor(goldAmmount));
  if (holder->playerData.PlayerGold == gold) return;
  holder->playerData.PlayerGold = gold;
  holder->Save();
}

void IslandBuildController::OnDestroy() {
  // Leaving the scene by any way but the exit button (the back key, another scene load, the game
  // closing) keeps what was spent; an object left mid-build stores its progress as it goes.
  SaveGold();
  // Another controller may have taken Instance since, so it is cleared only while it still points
  // here.
  if (Instance.Get() == this) Instance = nullptr;
}

void IslandBuildController::OnBuildDown() {
  isDown = true;
  SetShown(tutorialAnim, false);
  SetShown(highlighterImage, true);
  // A release just before this press may still have its delayed stop waiting, which would end the
  // new hold.
  CancelCalls("SetStopVyWait");
  IslandObjectToReveal* object = CurrentObject();
  if (!object || goldAmmount <= 0) return;
  consumeCoins = true;
  if (engine::UiParticleEffect* coins = particle3d.Get()) {
    coins->target = object->endTransform;
    coins->Play();
  }
  // Gold starts to flow at once, but the object starts building only after kHoldDelay. The release
  // is delayed by the same time, so a hold of 2 s still builds for about 2 s.
  CallLater("SetStateByWait", kHoldDelay);
}

void IslandBuildController::SetStateByWait() {
  if (!isDown) return;
  if (IslandObjectToReveal* object = CurrentObject()) object->SetState(STATE::BUILD);
}

// Spending stops at once while isDown stays set until SetStopVyWait runs, so the object goes on
// building, and its percentage updating, for kHoldDelay more.
void IslandBuildController::OnBuildUp() {
  if (engine::UiParticleEffect* coins = particle3d.Get()) coins->Stop();
  consumeCoins = false;
  SetShown(highlighterImage, false);
  CallLater("SetStopVyWait", kHoldDelay);
}

void IslandBuildController::SetStopVyWait() {
  isDown = false;
  if (IslandObjectToReveal* object = CurrentObject()) object->SetState(STATE::IDLE);
}

// Stops everything at once, without OnBuildUp's delay. It is for moments when the current island
// is about to change or the scene is being left.
void IslandBuildController::OnNextIslandStopForceBully() {
  if (engine::UiParticleEffect* coins = particle3d.Get()) coins->Stop();
  consumeCoins = false;
  SetShown(highlighterImage, false);
  SetStopVyWait();
}

void IslandBuildController::OnGetFreeGold() {
  OfferRewardedVideo(*this, &IslandBuildController::OnRewardSuccess, noVideoPopup.Get());
}

void IslandBuildController::OnRewardSuccess(bool success) {
  if (!success) return;
  OnAddGold();
  SendEvent("RD_COINBUILD");
}

void IslandBuildController::OnAddGold() {
  goldAmmount += freeGoldToAd;
  // The new total becomes the full bar: 200 left plus 500 added shows 700 with the bar at 1.
  lastGold = goldAmmount;
  SetGoldAmmount();
  SetShown(btnFreeGold, false);
  SetShown(btnBuild, true);
  SaveGold();
}

void IslandBuildController::OnExitBtn() {
  // The load takes time, so a second press must not start another one.
  if (leaving_) return;
  leaving_ = true;
  OnNextIslandStopForceBully();
  SaveGold();
  engine::Scenes::LoadAsync(menuSceneName);
}

void IslandBuildController::OnIslandSelected(int step) {
  if (islandsList.empty()) return;
  // Steps past either end stay on the last valid island: with four islands, +1 from index 3 stays
  // at 3.
  currentItem = std::clamp(currentItem + step, 0, static_cast<int>(islandsList.size()) - 1);
  // This has to come before currentIsland changes, because the stop acts on the current island's
  // object and would otherwise reach the new island's.
  OnNextIslandStopForceBully();
  currentIsland = islandsList[static_cast<size_t>(currentItem)];
  OnCurrentIslandSellected();
  // A glide still under way would pull the target towards the old island at the same time.
  StopAllRoutines();
  const Island* island = currentIsland.Get();
  StartRoutine(MoveToPosition(island ? island->positionValueX : 0, 0, 0));
}

void IslandBuildController::OnReset() {
  // Only the island game's own keys go: the rest of the store (ads consent, missions, rewards) and
  // the record's gold are not the island's to reset.
  for (const auto& ref : islandsList) {
    Island* island = ref.Get();
    if (!island) continue;
    Store().DeleteKey(island->CompletedKey());
    for (const auto& object : island->islandObjects) {
      if (!object) continue;
      Store().DeleteKey(object->CompletedKey());
      Store().DeleteKey(object->ProgressKey());
    }
    island->ResetIsland();
    island->isIslandCompleted = false;
  }
  // Without this key the first-time hint can show again, and SetCurrentObject lets a hold carry on
  // between objects as in a first game.
  Store().DeleteKey(kFirstTimeDone);
  Store().Save();
  SetGoldAmmount();
  // The keys must be gone by now, because Island::CheckCompleted reads the completed key to decide
  // what is built.
  FindIsland();
}

void IslandBuildController::FindIsland() {
  // Cleared first so that the SetCurrentObject call made inside Island::CheckCompleted is ignored.
  // Otherwise an object found here would play its start from zero and the pop sound.
  currentIsland = nullptr;
  int found = -1;
  for (size_t i = 0; i < islandsList.size(); ++i) {
    Island* island = islandsList[i].Get();
    SetShown(confettiObject, false);
    if (!island) continue;
    const bool complete = island->CheckCompleted();
    // The loop goes on after the first unfinished island, because the later ones still need
    // CheckCompleted to lock and hide their objects. With island 0 complete and island 1 not, 1
    // becomes current and 2 is only checked.
    if (complete || found >= 0) continue;
    found = static_cast<int>(i);
    currentIsland = island;
    SetCurrentObject(island, true);
    currentItem = found;
    // The first search jumps straight to the island; later ones glide there, and MoveToPosition
    // places the percentage label when it arrives.
    if (firstFind_) {
      if (engine::Node* target = targetMain.Get()) target->transform.SetPosition({island->positionValueX, 0, 0});
      SetPercentageObject();
    } else {
      StopAllRoutines();
      StartRoutine(MoveToPosition(island->positionValueX, 0, 0));
    }
    OnCurrentIslandSellected();
  }
  firstFind_ = false;
  // Every island is complete from here on: currentIsland stays null, and currentItem keeps its
  // last value.
  if (found >= 0) return;
  SetShown(BuildComplete, true);
  SetShown(btnBuild, false);
  SetShown(btnFreeGold, false);
  SetShown(btnPrev, currentItem != 0);
  SetShown(percentageObject, false);
}

void IslandBuildController::SetCurrentObject(Island* island, bool isOnStart) {
  if (!island || island != currentIsland.Get()) return;
  SetPercentageObject();
  IslandObjectToReveal* object = island->currentIslandObject.Get();
  // isOnStart is false when the previous object was just finished, so the new one starts from zero
  // with a sound. When the island is only being found, its object keeps its state.
  if (!isOnStart && object) {
    object->SetState(STATE::FROM_ZERO);
    if (engine::AudioSource* pop = popSoundEffect.Get()) pop->PlayOneShot(pop->clip);
  }
  // After the first-time hint has been shown, each new object ends the hold and the player has to
  // press again. Before that, the coins are aimed at the new object and a button still held goes
  // on building it.
  if (Store().GetInt(kFirstTimeDone) != 0) {
    OnBuildUp();
    return;
  }
  if (engine::UiParticleEffect* coins = particle3d.Get(); coins && object) coins->target = object->endTransform;
  CallLater("SetStateByWait", kHoldDelay);
}

void IslandBuildController::OnCurrentIslandSellected() {
  const Island* island = currentIsland.Get();
  if (!island) return;
  const bool complete = island->isIslandCompleted;
  SetShown(BuildComplete, complete);
  // At most one of the build and free gold buttons shows, depending on whether gold is left. A
  // complete or locked island shows neither, and no percentage.
  if (island->canBuild) {
    SetShown(btnBuild, goldAmmount > 0 && !complete);
    SetShown(btnFreeGold, goldAmmount <= 0 && !complete);
    SetShown(percentageObject, !complete);
  } else {
    SetShown(btnBuild, false);
    SetShown(btnFreeGold, false);
    SetShown(percentageObject, false);
  }
  // The background alternates between two states: islands 0, 1, 2 and 3 give 0, 1, 0 and 1.
  if (engine::Animator* bg = bgAnimator.Get()) bg->SetInteger("State", currentItem % 2);
  SetShown(btnPrev, currentItem != 0);
  SetShown(btnNext, currentItem != static_cast<int>(islandsList.size()) - 1);
}

void IslandBuildController::SetPercentageObject() {
  const IslandObjectToReveal* object = CurrentObject();
  engine::Node* label = percentageObject.Get();
  const engine::Node* point = object ? object->percentagePoint.Get() : nullptr;
  if (!label || !point) return;
  label->transform.SetPosition(point->transform.position());
  if (const engine::Camera* camera = engine::Camera::main()) {
    // The label is turned along the line from the camera to itself. At zero distance there is no
    // direction to turn to, so its rotation is left alone.
    const engine::Vec3 away = label->transform.position() - camera->transform().position();
    if (away.SqrMagnitude() > 0) label->transform.SetRotation(engine::Quat::LookRotation(away));
  }
}

void IslandBuildController::SetInitialPercentage(int percentage) {
  if (engine::Label* label = percentageTex.Get()) label->text = engine::ToText(percentage) + "%";
}

// Progress reported while the button isn't held is dropped, so it can't overwrite the label.
void IslandBuildController::OnBuildUpdate(int percentage) {
  if (isDown) SetInitialPercentage(percentage);
}

void IslandBuildController::SetTutorial() {
  engine::Node* hint = tutorial.Get();
  // The hint shows once, the first time the gold runs out; the stored key keeps it from coming
  // back until OnReset deletes it.
  if (!hint || Store().GetInt(kFirstTimeDone) != 0) return;
  Store().SetInt(kFirstTimeDone, 1);
  if (engine::Node* home = btnHome.Get()) {
    home->SetParent(hint, false);
    home->SetSiblingIndex(0);
  }
  hint->SetActive(true);
  SetShown(btnFreeGold, false);
}

void IslandBuildController::OnIslandBuildComplteted(bool done) {
  if (!done) return;
  SetShown(BuildComplete, true);
  SetShown(confettiObject, true);
  SetShown(btnBuild, false);
  SetShown(btnFreeGold, false);
  // The confetti and the completion sign stay up for kNextIslandDelay; FindIsland then hides the
  // confetti and moves on to the next unfinished island.
  CallLater("FindIsland", kNextIslandDelay);
}

// Goes from world to screen to the canvas's own space, dropping the depth. Without a camera or
// canvas the result is the zero vector, which a caller can't tell from a real position there.
engine::Vec3 IslandBuildController::GetCanvasPosition(const engine::Vec3& world) const {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Node* canvas = canvasRect.Get();
  if (!camera || !canvas) return {};
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  return canvas->transform.InverseTransformPoint({screen.x, screen.y, 0});
}

void IslandBuildController::SendEvent(const std::string& name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

// Glides the target to a point, one step per frame, starting slowly and speeding up. At speed 2,
// elapsed is 0.5 after 0.25 s and t is 0.25, a quarter of the way; it arrives after 0.5 s.
engine::Routine IslandBuildController::MoveToPosition(float x, float y, float z) {
  engine::Node* target = targetMain.Get();
  if (!target) co_return;
  const engine::Vec3 start = target->transform.position();
  const engine::Vec3 destination{x, y, z};
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame();
    // The node can be destroyed while the routine waits, so it is looked up again every frame.
    target = targetMain.Get();
    if (!target) co_return;
    elapsed += engine::Time::deltaTime() * speed;
    const float t = std::min(elapsed * elapsed, 1.0f);
    target->transform.SetPosition(start + t * (destination - start));
    if (t >= 1) break;
  }
  target->transform.SetPosition(destination);
  // The label is placed only now, since its spot relative to the camera is settled once the move
  // is over.
  SetPercentageObject();
}
