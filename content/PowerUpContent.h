#pragma once
// The strike power-ups of the wave levels as the scenes hold them: the arrow strike (its controller,
// the arrow template and the camera that rides the first arrow), the air-strike rig (the plane on its
// track with its firing point, the strike camera and what it watches), and the explosive projectiles
// the plane and the rocket launcher fire, with their explosion effect, in the scene's pool.
#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class ZrPlayerUIController;

namespace content {

/// Template keys of the pooled projectiles and their blast.
inline constexpr const char* kArrowTemplate = "StrikeArrow";
inline constexpr const char* kAirStrikeMissileTemplate = "AirStrikeMissile";
inline constexpr const char* kRocketTemplate = "RocketProjectile";
inline constexpr const char* kExplosionTemplate = "MissileExplosion";

/// Where a wave's air-strike rig stands, from the middle of the wave's enemies, in the level's frame
/// (x right, z ahead, metres): high up behind the player, so the plane dives over him onto them.
inline const engine::Vec3 kAirStrikeFromTarget{0, 60, -80};

/// Fills `root` with an explosive projectile flying `speed` m/s (the missile and the rocket).
void BuildExplosiveProjectile(engine::Node& root, float speed);
/// Adds the arrow strike and the air-strike rig to the scene, wired to the player side, and their
/// projectiles and blast to the scene's pool.
void BuildStrikes(engine::Scene& scene, ZrPlayerUIController& side);

}  // namespace content
