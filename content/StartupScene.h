#pragma once
// The start-up scene "Splash" (build index 0) and the persistent holders it carries, also registered
// as templates so that any scene can create a missing holder.
#include <string_view>

namespace engine {
class Node;
}

namespace content {

/// Template key of the player-data holder (what `playerDataTemplate` fields copy).
inline constexpr std::string_view kPlayerDataTemplate = "PlayerDataController";
/// Template key of the sound holder.
inline constexpr std::string_view kSoundsTemplate = "SoundsManager";

/// Fills `root` with the player-data holder: its defaults component, the controller, the level
/// details of the 60 campaign levels and the sprite tables.
void BuildPlayerDataHolder(engine::Node& root);
/// Fills `root` with the sound holder: its audio source and the click clip.
void BuildSoundsHolder(engine::Node& root);

}  // namespace content
