#pragma once
// The walkable ground of "Desert01" for the wave enemies: the desert floor, a compound in the middle
// with a watch tower, a low wall and shipping containers, and the links that join the tower roof and the
// two sides of the wall to the floor. The campaign scene builder calls this once its level objects exist.
namespace engine {
class Scene;
}

namespace content {

/// Navigation geometry and off-mesh links of "Desert01" (baked by the host when the scene loads).
void BuildDesert01Navigation(engine::Scene& scene);

/// Height of the watch tower's roof above the floor, metres.
inline constexpr float kDesertTowerHeight = 3.0f;
/// Height of the arc of the jump down from the tower, metres.
inline constexpr float kDesertJumpHeight = 1.0f;
/// Off-mesh links the scene holds.
inline constexpr int kDesertLinkCount = 3;

}  // namespace content
