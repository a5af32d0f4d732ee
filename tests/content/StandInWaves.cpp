#include "StandInWaves.h"

#include <string>
#include <vector>

#include "content/SceneParts.h"
#include "content/WaveLevels.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "player/ZRCover.h"

namespace testing_support {
namespace {

using content::Point;
using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// The enemy kinds of each wave's spawn points (the second wave brings the boss).
constexpr ENEMY_AI kWaveKinds[kStandInWaves][kStandInSpawnPoints] = {
    {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2},
    {ENEMY_AI::GANSTER3, ENEMY_AI::BOSS_GANGSTER1},
};

// A wave in front of the level's spawn pose: its cover at `coverAt`, the enemies 18 m beyond it.
ZRWave* BuildWave(Scene& scene, Node& levelNode, int waveIndex, Vec3 from, Vec3 coverAt, Quat facing) {
  Node* waveNode = scene.CreateNode("Wave_" + std::to_string(waveIndex + 1), &levelNode);
  auto* wave = waveNode->AddComponent<ZRWave>();

  Node* coverNode = Point(*waveNode, "Cover", coverAt, facing);
  auto* cover = coverNode->AddComponent<ZRCover>();
  cover->currentCoverType = waveIndex % 2 == 0 ? CoverType::CROUCH_LEFT : CoverType::CROUCH_RIGHT;
  cover->playerPoint = Point(*coverNode, "PlayerPoint", coverAt, facing);
  cover->aimPosPoint = Point(*coverNode, "AimPosPoint", coverAt + facing * Vec3{0, 0, -0.5f}, facing);
  cover->covercamPoint = Point(*coverNode, "CoverCamPoint", coverAt + facing * Vec3{0, 1.2f, -1.5f}, facing);
  cover->aimPoint = Point(*coverNode, "AimPoint", coverAt + facing * Vec3{0.4f, 1.6f, -0.5f}, facing);
  cover->aimOffset = Vec3{0.35f, 0.1f, -0.8f};
  wave->zrCover = cover;

  // The walk bends through one point half-way, so that it never runs straight through the cover.
  Node* pathNode = scene.CreateNode("WayPoints", waveNode);
  auto* path = pathNode->AddComponent<AIWaypointsContainer>();
  const Vec3 halfWay = from + (coverAt - from) * 0.5f + facing * Vec3{1.5f, 0, 0};
  path->waypoints.emplace_back(Point(*pathNode, "Point_0", halfWay));
  wave->waypointsContainer = path;

  wave->airStrikePoint = Point(*waveNode, "AirStrikePoint", coverAt + facing * Vec3{0, 60, -80}, facing);
  for (int i = 0; i < kStandInSpawnPoints; ++i) {
    const ENEMY_AI kind = kWaveKinds[waveIndex][i];
    const Vec3 at = coverAt + facing * Vec3{i == 0 ? -3.0f : 3.0f, 0, 18};
    Node* spawn = Point(*waveNode, "Spawn_" + std::string(EnemyKindName(kind)) + "_" + std::to_string(i), at,
                        facing * Quat::Euler(0, 180, 0));
    spawn->AddComponent<CreateEnemy>();
  }
  return wave;
}

}  // namespace

void BuildStandInLevel(Scene& scene, Level& level, int levelNumber) {
  Node* spawn = level.playerSpwanPoint.Get();
  // The ground is flat at height 0: the walk's points stand on it, whatever the spawn height.
  Vec3 start = spawn ? spawn->transform.position() : Vec3::Zero();
  start.y = 0;
  const Quat facing = spawn ? spawn->transform.rotation() : Quat::Identity();
  // Covers step forward and alternate sides; later levels push them a little further apart.
  const float spacing = 7.0f + static_cast<float>(levelNumber % 3);
  Vec3 from = start;
  ZRWave* previous = nullptr;
  for (int i = 0; i < kStandInWaves; ++i) {
    const Vec3 coverAt = start + facing * Vec3{i % 2 == 0 ? 1.5f : -1.5f, 0, spacing * static_cast<float>(i + 1)};
    ZRWave* wave = BuildWave(scene, level.node(), i, from, coverAt, facing);
    wave->isStartWave = i == 0;
    wave->isFinalWave = i == kStandInWaves - 1;
    if (previous) previous->nextWave = &wave->node();
    previous = wave;
    from = coverAt;
  }
}

void BuildStandInWaves(Scene& scene) {
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  if (!managers.empty()) {
    LevelsManager& manager = *managers.front();
    for (size_t i = 0; i < manager.Levels.size(); ++i) {
      if (Level* level = manager.Levels[i].Get()) BuildStandInLevel(scene, *level, static_cast<int>(i) + 1);
    }
  }
  content::BuildWavePlayerSide(scene);
}

}  // namespace testing_support
