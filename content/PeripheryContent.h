#pragma once
// The small components every gameplay scene carries (the low-memory guard, loading bars, the
// screenshot keys, the time switches, per-layer culling on the cameras, the weather of an outdoor
// scene, the thermal view on the first-person camera, scene decoration), the target range of the
// hunting levels that have one (a bottle thrower and a fruit-and-bomb thrower), and the gun-hand
// events of the zoomed weapon model (muzzle flash and spine recoil on each shot).
#include "content/HuntingPlan.h"
#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class HudMenuManager;

namespace content {

enum class GameplayScene { Campaign, Hunting, UnderWater };

/// Adds the periphery to a gameplay scene once its HUD, level manager and player are built.
void AddGameplayPeriphery(engine::Scene& scene, GameplayScene kind);

/// True for the hunting levels that open on a target range.
bool HasTargetRange(const HuntLevelPlan& plan);
/// The range under a level's node, in the level's frame (spawn point and facing).
void AddTargetRange(engine::Node& level, engine::Vec3 origin, engine::Quat facing);

/// The loading bar of the menu scene's loading popup ("Popups/LOADING" under `canvas`).
void AddMenuLoadingBar(engine::Node& canvas);

/// The zoomed weapon model's hands: a muzzle flash and a spine that kicks back, driven by the events
/// of its fire animation (EnableMuzzli, ApplySpineRecoil, DisableMuzzli).
void AddGunHandEvents(engine::Node& model);

}  // namespace content
