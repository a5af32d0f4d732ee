#pragma once
// Set pieces that a few campaign levels carry on top of their planned waves, laid out from the level's
// plan: a story cut-scene at the end of a grazing animal's path beside the lanes (the gang takes the
// animal and the level is lost unless it is won before the animal gets there), and a chain of check
// points on the cover spots that ends in a finish at the last one (reaching it wins the level). Also
// the collider of the player rig that the check points and finish lines know the player by.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Scene;
}
enum class LEVEL_ENV : int32_t;

namespace content {

/// The campaign level whose animal the gang takes in a cut-scene unless the level is won first.
inline constexpr int kStoryLevel = 14;
/// The campaign level walked along check points to a finish at its last cover spot.
inline constexpr int kCheckPointLevel = 6;

/// The story of a level: the animal's path (its way points, each a grazing stop) and the cut-scene's
/// trigger at its end, in the level's frame (x right, z ahead of the spawn), metres.
struct StoryPlan {
  std::vector<engine::Vec3> path;
  engine::Vec3 trigger;
};

/// The story of campaign level `level`; an empty path when the level has none.
StoryPlan PlanStory(int level);
/// The check points of campaign level `level` in the order they are reached (the last is the
/// finish), in the level's frame; none when the level has no chain.
std::vector<engine::Vec3> PlanCheckPoints(int level);

/// Adds the set pieces of the scene's campaign levels under their level objects, and the check points'
/// lit material to the level manager. Needs the levels' waves built first.
void BuildCampaignSetPieces(engine::Scene& scene, LEVEL_ENV env);

}  // namespace content
