#pragma once
// The hunting levels built from their plans (HuntingPlan.h): a level object with its mission flags,
// time limit, kill target and briefing line, the player's spawn and look-at points on the ring of
// spawn points, one way-point root per animal (and an attack or escape root where the plan has one),
// the animal templates, the decoration animals' spots, and the level's own start: when the level
// wakes it creates its animals and opens the objective view. Also the briefing panel and the level
// clock the hunting levels share.
#include <string>
#include <vector>

#include "content/HuntingPlan.h"
#include "engine/Node.h"

namespace engine {
class Scene;
}
class HudMenuManager;
class InstructionPanel;
class Level;
class LevelsManager;
class Timer;

namespace content {

/// Where a set's levels stand on the ring of spawn points: a turn that keeps the sets of one scene
/// apart, degrees.
float RingOffset(HuntSet set);

/// A level object under `parent` (inactive), built from `plan`.
Level* BuildHuntLevel(engine::Scene& scene, engine::Node& parent, const HuntLevelPlan& plan, std::string name);

/// Every level of `set` under the manager's node, into `list` by number; `infrared` for a night scene.
void BuildHuntLevels(engine::Scene& scene, LevelsManager& manager, std::vector<engine::Ref<Level>>& list, HuntSet set,
                     const char* prefix, bool infrared = false);

/// The mission briefing under `parent`, shown from the start: the statement and reward labels, the
/// begin button (it closes the briefing) and, hidden, the objective view it shows.
InstructionPanel* BuildBriefing(engine::Node& parent);
/// The level clock under `parent`, with its label.
Timer* BuildLevelClock(engine::Node& parent);

}  // namespace content
