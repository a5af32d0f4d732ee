#pragma once
// The gameplay scene's level set-up: picks the level of the current mode and number when the scene
// loads and activates it, sets up the underwater environment, keeps the background-load handles of
// the wave enemies until the player leaves, runs the objective camera's start and end, and provokes
// the animals of a hunt-attack level after the briefing.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/MConstants.h"
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/input/TouchJoystick.h"
#include "engine/kits/KitEnemy.h"
#include "engine/rendering/Material.h"
#include "levels/Level.h"

class CivilianController;

class LevelsManager : public engine::Component {
  ENGINE_COMPONENT(LevelsManager)
 public:
  /// After the HUD (the level copies its briefing panel), before the player placer (which reads the
  /// level picked here).
  static constexpr int ExecutionOrder = -20;
  /// Seconds after the first frame at which one kit enemy gets the health item.
  static constexpr float kPickupItemDelay = 3.0f;

  /// The scene's level manager; set when it is created.
  static inline engine::Ref<LevelsManager> instance;

  std::vector<engine::Ref<Level>> Levels;        ///< by level number - 1: every mode but the two below
  std::vector<engine::Ref<Level>> expertLevels;  ///< by level number - 1: EXPERT_MODE and DINO_MODE
  std::vector<engine::Ref<Level>> flyingLevels;  ///< by level number - 1: MODE4_FLYING
  std::vector<engine::Ref<engine::Node>> Hurdles;                 ///< hurdle templates
  std::vector<engine::Ref<engine::Node>> survivalModeSpwanPoints;  ///< fallback spawn points of the random spawner
  std::vector<engine::Ref<engine::Node>> underwaterEnvironments;   ///< underwater roots by environment number
  std::vector<engine::MaterialRef> underwaterSkyboxes;            ///< underwater skyboxes by environment number
  float startTime = 0;  ///< game time at the first frame (and at SetStartTime), seconds
  float endTime = 0;    ///< game time at SetEndTime, seconds
  engine::MaterialRef greenCheckPointMaterial;  ///< material of a reached check point
  engine::Ref<engine::Node> player;             ///< the player rig, set by the player placer
  std::vector<engine::Ref<engine::KitEnemy>> enemy;  ///< the first-person kit's enemies found by PickupItem
  engine::Ref<engine::TouchJoystick> touchjoyStick;  ///< the touch controls' joystick; looked up when the scene has none set
  engine::Ref<engine::Node> HealthItem;         ///< health pickup template
  engine::Ref<engine::Node> rain;               ///< rain effect
  engine::Ref<engine::Node> weaponCamera;       ///< first-person weapon camera
  engine::Ref<engine::Node> cfUi;               ///< touch-control interface root
  engine::Ref<engine::Node> fpBody;             ///< first-person body
  engine::Ref<Level> currentLevel;              ///< the level being played; empty in MODE4_FLYING
  std::vector<std::string> targetEnemyTemplates;  ///< wave enemy template keys by ENEMY_AI
  std::vector<std::shared_ptr<engine::AssetLoad>> handles;  ///< one per created wave enemy
  std::vector<engine::Ref<CivilianController>> civilianControllers;  ///< registered civilians

  /// The level list a mode plays from: expert levels for EXPERT_MODE and DINO_MODE, flying levels for
  /// MODE4_FLYING, `Levels` for every other mode.
  const std::vector<engine::Ref<Level>>& LevelsOf(MConstants::GAME_MODES mode) const;
  /// The level number to play for `levelNumber` out of `list`: itself when the list has a level there;
  /// otherwise (logged) a random present level, level 1 only when it is the only one; 0 when the list
  /// holds no level at all. Draws one whole number (an index among the candidates).
  static int PickLevelNumber(const std::vector<engine::Ref<Level>>& list, int levelNumber);
  /// The level being played in any mode (the flying level too); nullptr when there is none.
  Level* PlayedLevel() const { return playedLevel_.Get(); }
  /// The level being played in the scene, in any mode: `currentLevel` stays empty in MODE4_FLYING, so
  /// readers of level data (animals, timer, briefing) take it from here. nullptr without a level
  /// manager or a level.
  static Level* Played();
  /// A flag of the level being played; false when there is no level (or no manager).
  static bool PlayedLevelFlag(bool Level::*flag);

  static void RegisterMethods(engine::MethodTable& m);

  /// Picks and activates the level of the current mode and number, sets up the underwater scene.
  void OnCreate() override;
  void OnFirstFrame() override;

  /// Registers a civilian of the level.
  void AdCivilian(CivilianController* civilian);
  /// Alerts every registered civilian, in registration order.
  void AlertCivilian();
  /// Releases every wave-enemy load (destroying the copies) and empties the list.
  void ClearAllAssets();
  using LoadRelease = std::function<bool(const std::shared_ptr<engine::AssetLoad>&)>;
  /// Releases `loads` in list order with `release` and empties the list. When a release throws, the
  /// loads released so far leave the list, the failed one and the rest stay for a later release, and
  /// the error is passed on.
  static void ReleaseLoads(std::vector<std::shared_ptr<engine::AssetLoad>>& loads, const LoadRelease& release);
  /// Hands the health item to one first-person kit enemy.
  void PickupItem();
  void SetStartTime();
  void SetEndTime();
  /// The objective camera's view: the weapon camera, body, ammunition read-out, crosshair and scope
  /// meshes are hidden.
  void StartObjectiveCamera();
  /// Back to the play view; a hunt-attack level then provokes its animals one by one.
  void EndObjectiveCamera();
  /// Rain on level 2 and 4 and on one level in two otherwise; never under water.
  void StartRain();
  /// Clears the first-person automatic walk.
  void AwakeDelay();

 private:
  engine::Routine Chase(std::vector<engine::Ref<AnimalController>> animals);
  void ShowPlayView(bool show);

  engine::Ref<Level> playedLevel_;
  int32_t pickpoint = 0;  // index in `enemy` of the one that carries the health item
};
