/*
 * Chooses the level to play, wakes it and then answers other code's questions about it through
 * Played and PlayedLevelFlag. OnCreate writes the number really picked back to MConstants, so
 * later readers agree with the scene. After that the briefing drives the view:
 * StartObjectiveCamera hides the play view, EndObjectiveCamera restores it and may start Chase.
 * Loads of wave enemies stay in handles until ClearAllAssets releases them.
 */
#include "levels/LevelsManager.h"

#include <string>

#include "enemies/AnimalController.h"
#include "enemies/CivilianController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "levels/HudMenuManager.h"
#include "menus/ZRMissionManager.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr float kAwakeDelay = 0.1f;
// Half of one Chase slot: the wait before a provocation and again after it.
constexpr float kChaseStepSeconds = 2.0f;

// Level numbers start at 1, so number 3 reads list[2]. The range is tested first, which keeps 0
// and negative numbers from becoming huge indexes; an empty entry inside the range counts as no
// level.
bool HasLevel(const std::vector<engine::Ref<Level>>& list, int levelNumber) {
  return levelNumber >= 1 && static_cast<size_t>(levelNumber) <= list.size() && list[levelNumber - 1];
}

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

// CallLater reaches AwakeDelay and PickupItem by these names, so the strings here and at the calls
// must stay equal.
void LevelsManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("AlertCivilian", &LevelsManager::AlertCivilian);
  m.Add("ClearAllAssets", &LevelsManager::ClearAllAssets);
  m.Add("PickupItem", &LevelsManager::PickupItem);
  m.Add("SetStartTime", &LevelsManager::SetStartTime);
  m.Add("SetEndTime", &LevelsManager::SetEndTime);
  m.Add("StartObjectiveCamera", &LevelsManager::StartObjectiveCamera);
  m.Add("EndObjectiveCamera", &LevelsManager::EndObjectiveCamera);
  m.Add("StartRain", &LevelsManager::StartRain);
  m.Add("AwakeDelay", &LevelsManager::AwakeDelay);
}

const std::vector<engine::Ref<Level>>& LevelsManager::LevelsOf(Mode mode) const {
  switch (mode) {
    case Mode::EXPERT_MODE:
    case Mode::DINO_MODE: return expertLevels;
    case Mode::MODE4_FLYING: return flyingLevels;
    default: return Levels;
  }
}

int LevelsManager::PickLevelNumber(const std::vector<engine::Ref<Level>>& list, int levelNumber) {
  if (HasLevel(list, levelNumber)) return levelNumber;
  // A number beyond the scene's levels plays another of its levels; level 1 (the tutorial) only when
  // nothing else is there.
  std::vector<int> candidates;
  for (int n = 2; n <= static_cast<int>(list.size()); ++n) {
    if (HasLevel(list, n)) candidates.push_back(n);
  }
  if (candidates.empty() && HasLevel(list, 1)) candidates.push_back(1);
  if (candidates.empty()) {
    engine::Log::Error("LevelsManager: no level to play for level ", levelNumber, " (the scene holds none)");
    return 0;
  }
  // The upper bound is exclusive. With levels 1, 2, 3 and 5 present and level 9 asked for, the
  // candidates are 2, 3 and 5, and a draw of 0 to 2 picks among them.
  const int picked = candidates[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(candidates.size())))];
  engine::Log::Warning("LevelsManager: the scene has no level ", levelNumber, "; playing level ", picked);
  return picked;
}

Level* LevelsManager::Played() {
  LevelsManager* manager = instance.Get();
  return manager ? manager->PlayedLevel() : nullptr;
}

// Takes a pointer to a member, so one function serves every bool of Level, as in
// PlayedLevelFlag(&Level::isTimedMission).
bool LevelsManager::PlayedLevelFlag(bool Level::*flag) {
  Level* level = Played();
  return level ? level->*flag : false;
}

void LevelsManager::OnCreate() {
  instance = this;
  if (!touchjoyStick) touchjoyStick = engine::FindFirstOfType<engine::TouchJoystick>();

  const Mode mode = MConstants::CurrentGameMode;
  const auto& list = LevelsOf(mode);
  // The survival ring plays its own stages; the scene's level lists stay empty.
  const int number = mode == Mode::SURVIVAL_MODE ? 0 : PickLevelNumber(list, MConstants::CurrentLevelNumber);
  if (number > 0) {
    // Everything after this (analytics, texts, the level-end menu) sees the level actually played.
    MConstants::CurrentLevelNumber = number;
    Level* level = list[static_cast<size_t>(number - 1)].Get();
    // Stored before the level is activated below, so that code run by the activation already finds
    // it through Played.
    playedLevel_ = level;
    if (mode != Mode::MODE4_FLYING) currentLevel = level;
    // Waking the level wakes its waves, which start creating their enemies.
    level->node().SetActive(true);
  }

  if (engine::Scenes::ActiveName() == MConstants::Env_UnderWater) {
    // Without a current level the first environment is used. The two lists are checked separately
    // because they may differ in length.
    const size_t env = currentLevel ? static_cast<size_t>(currentLevel->environmentNumber) : 0;
    if (env < underwaterEnvironments.size()) SetShown(underwaterEnvironments[env], true);
    if (env < underwaterSkyboxes.size()) engine::RenderSettings::SetSkybox(underwaterSkyboxes[env]);
  }

  CallLater("AwakeDelay", kAwakeDelay);
  handles.clear();
  // Tests the number after the pick: a requested 12 that was replaced by 10 counts, a requested 10
  // that was replaced does not.
  if (MConstants::CurrentLevelNumber == 10) ZRMissionManager::SaveMissionData(MISSIONS::PLAY_BOSS_LEVEL);
  civilianControllers.clear();
}

void LevelsManager::OnFirstFrame() {
  startTime = engine::Time::time();
  if (MConstants::CurrentGameMode != Mode::SURVIVAL_MODE) CallLater("PickupItem", kPickupItemDelay);
}

void LevelsManager::AwakeDelay() { MConstants::AutoMove = false; }

void LevelsManager::AdCivilian(CivilianController* civilian) { civilianControllers.emplace_back(civilian); }

// OnAlert must not register civilians: growing the vector during this loop would invalidate its
// iterators.
void LevelsManager::AlertCivilian() {
  for (auto& civilian : civilianControllers) {
    if (CivilianController* c = civilian.Get()) c->OnAlert();
  }
}

void LevelsManager::ClearAllAssets() { ReleaseLoads(handles, &engine::Assets::Release); }

void LevelsManager::ReleaseLoads(std::vector<std::shared_ptr<engine::AssetLoad>>& loads, const LoadRelease& release) {
  size_t released = 0;
  try {
    // The counter moves on only after a release returns, so after a throw it is the index of the
    // failed load. With three loads and a throw on the second it is 1: the first is erased and two
    // stay. The bool result is not looked at, so a release that returns false also counts as done.
    for (; released < loads.size(); ++released) release(loads[released]);
  } catch (...) {
    // Dropping the handles not yet released would keep their copies alive for the rest of the run.
    loads.erase(loads.begin(), loads.begin() + static_cast<std::ptrdiff_t>(released));
    throw;
  }
  loads.clear();
}

// Searches once per call, so an enemy created afterwards cannot become the carrier.
void LevelsManager::PickupItem() {
  // One of the first-person kit's enemies drops the health item when it dies.
  enemy.clear();
  for (engine::KitEnemy* e : engine::FindAllOfType<engine::KitEnemy>()) enemy.emplace_back(e);
  if (enemy.empty()) return;
  pickpoint = engine::Random::Int(0, static_cast<int>(enemy.size()));
  engine::KitEnemy* carrier = enemy[static_cast<size_t>(pickpoint)].Get();
  auto* damage = carrier ? carrier->GetComponent<engine::KitDamage>() : nullptr;
  // If the drawn enemy has no damage component, no other is drawn and no item is handed out.
  if (!HealthItem || !damage) return;
  damage->dropItem = HealthItem;
  engine::Log::Info("Assign Randam Dropable Health Item");
}

void LevelsManager::SetStartTime() { startTime = engine::Time::time(); }

void LevelsManager::SetEndTime() { endTime = engine::Time::time(); }

void LevelsManager::ShowPlayView(bool show) {
  if (engine::Node* cam = weaponCamera.Get()) {
    // Switches only the camera component; the node that holds it is not deactivated.
    if (auto* camera = cam->GetComponent<engine::Camera>()) camera->SetEnabled(show);
  }
  SetShown(fpBody, show);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    SetShown(hud->bullets, show);
    SetShown(hud->Croshair, show);
    for (auto& mesh : hud->meshesToDisable) SetShown(mesh, show);
  }
}

void LevelsManager::StartObjectiveCamera() { ShowPlayView(false); }

void LevelsManager::EndObjectiveCamera() {
  ShowPlayView(true);
  if (MConstants::CurrentGameMode == Mode::MODE4_FLYING) return;
  Level* level = PlayedLevel();
  // Chase takes the list by value, so the routine keeps its own copy across its waits and does not
  // depend on the level's vector. Animals added to the level later are not in it.
  if (level && level->huntAnimalAttackMission) StartRoutine(Chase(level->spawnedAnimals));
}

// Started at 10 s, the routine provokes the animals at 12, 16 and 20 s. Each wait is worked out
// from the clock, so a late wake-up shortens the next one: a hit at 12.1 s leaves 1.9 s until the
// slot ends at 14.
engine::Routine LevelsManager::Chase(std::vector<engine::Ref<AnimalController>> animals) {
  // Each provocation falls 2 s into its own 4 s slot, counted from the start so waits do not drift.
  const double start = engine::Time::time();
  double slot = start;
  for (auto& animal : animals) {
    co_await engine::Seconds(static_cast<float>(slot + kChaseStepSeconds - engine::Time::time()));
    // An animal destroyed meanwhile is skipped; the rhythm stays the same.
    if (AnimalController* a = animal.Get()) a->TakeDamage(1);
    slot += 2 * kChaseStepSeconds;
    co_await engine::Seconds(static_cast<float>(slot - engine::Time::time()));
  }
}

void LevelsManager::StartRain() {
  // The underwater mode leaves the rain object untouched, while the underwater scene in another
  // mode switches it off below.
  if (MConstants::CurrentGameMode == Mode::MODE5_UNDERWATER) return;
  const bool underwater = engine::Scenes::ActiveName() == MConstants::Env_UnderWater;
  const int level = MConstants::CurrentLevelNumber;
  // The draw of 0 to 99 is made only when neither the scene nor the level number has settled the
  // answer; 0 to 49 means rain.
  const bool show = !underwater && (level == 2 || level == 4 || engine::Random::Int(0, 100) < 50);
  SetShown(rain, show);
}
