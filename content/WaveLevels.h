#pragma once
// The player side of the wave levels (power-up buttons, touch controls, health, level line, hints,
// strike rigs), wired to the player rig's walker, weapons, crosshair and camera; and the rig
// template's cover walker.
namespace engine {
class Scene;
}  // namespace engine

namespace content {

struct PlayerRigParts;

/// Adds the cover walker to a built rig body, wired to the rig's inputs, mover, camera and IK.
void AttachCoverWalker(PlayerRigParts& rig);
/// Adds the player side of the wave levels to the scene, wired to the rig the scene holds (if any).
void BuildWavePlayerSide(engine::Scene& scene);

}  // namespace content
