#pragma once
// The templates of the wave levels' props: the explosive barrel ("ExplosionBarrel") and the hurdles
// the hurdle markers pick from ("Hurdle_Sandbags", "Hurdle_Crates", "Hurdle_Barrier").
#include <array>

namespace content {

inline constexpr const char* kBarrelTemplate = "ExplosionBarrel";
inline constexpr std::array<const char*, 3> kHurdleTemplates = {"Hurdle_Sandbags", "Hurdle_Crates", "Hurdle_Barrier"};
/// Layer of the hurdles, barrels and vehicles, where the player's shots look for them.
inline constexpr int kPropLayer = 9;
/// Layer of wrecks and thrown debris.
inline constexpr int kWreckLayer = 22;
/// Height of every hurdle, metres: low enough that the shots between the covers and the enemies pass
/// over it.
inline constexpr float kHurdleHeight = 0.9f;

}  // namespace content
