#pragma once
// The templates of the first-person levels' special enemies and people: the suicide bomber, the
// kit's knife fighter and gunner, the attack drone, the machine-gun post, the gunner helicopter, the
// troop-drop helicopter with its troopers, the civilian and the hostage, and a few builders that
// scenes use to place them.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace content {

inline constexpr const char* kSuicideBomberTemplate = "SuicideBomber";
inline constexpr const char* kKnifeFighterTemplate = "KnifeFighter";
inline constexpr const char* kKitGunnerTemplate = "KitGunner";
inline constexpr const char* kAttackDroneTemplate = "AttackDrone";
inline constexpr const char* kTrooperRagdollTemplate = "TrooperRagdoll";
inline constexpr const char* kSpawnEffectTemplate = "SpawnEffect";

/// Layer of the special enemies and civilians (what the first-person weapon hands to them).
inline constexpr int kSpecialEnemyLayer = 13;

/// A machine-gun post at `position` facing `facing` (degrees about the vertical).
engine::Node* PlaceMachineGunPost(engine::Node& parent, engine::Vec3 position, float facing, float playerDamage);
/// An attack drone flying round `loop` (world way points; it starts at the first), seeing all round.
engine::Node* PlaceAttackDrone(engine::Node& parent, const std::vector<engine::Vec3>& loop, float health,
                               float playerDamage);
/// A gunner helicopter circling `centre` at `radius` metres, `height` up.
engine::Node* PlaceGunnerHelicopter(engine::Node& parent, engine::Vec3 centre, float radius, float height,
                                    float health, float playerDamage);
/// A troop-drop helicopter hovering at `position` with `troopers` (2 or 3) on its rope.
engine::Node* PlaceTroopHelicopter(engine::Node& parent, engine::Vec3 position, int troopers);
/// A civilian standing at `position` that flees to `escape` when alerted.
engine::Node* PlaceCivilian(engine::Node& parent, std::string name, engine::Vec3 position, engine::Vec3 escape);
/// A hostage held at `position` that runs to `destination` once the player walks through the portal
/// placed at `portal`.
engine::Node* PlaceHostage(engine::Node& parent, engine::Vec3 position, engine::Vec3 destination, engine::Vec3 portal);

}  // namespace content
