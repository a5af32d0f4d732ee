#pragma once
// Small data holders of the first-person kit that scenes fill and the kit reads: a row of its enemy
// wave table, camera and weapon animation offsets, and the per-weapon parts of the visible body.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/rendering/Renderer.h"

/// One row of the kit's enemy-wave table.
struct MultiDimensionalInt {
  std::vector<int32_t> NpcCounts;
  std::vector<int32_t> NpcLoads;
  std::vector<int32_t> NpcDelay;
  std::vector<int32_t> NpcTypes;
};

/// Camera and weapon animation offsets.
struct CamAndWeapAnims {
  std::vector<engine::Vec3> camPosAnim;
  std::vector<engine::Vec3> camAngleAnim;
  std::vector<engine::Vec3> weapPosAnim;
  std::vector<engine::Vec3> weapAngleAnim;
};

/// The parts of one weapon on the kit's visible body.
struct MultiDimensionalWeapons {
  engine::Ref<engine::Node> weaponObject;
  engine::Ref<engine::Node> weaponObject2;
  engine::Ref<engine::Node> weaponObjectBack;
  engine::Ref<engine::Renderer> muzzleFlashRenderer;
  engine::Ref<engine::Node> muzzleSmokePos;
  engine::Ref<engine::Node> shellEjectPos;
};
