#pragma once
// Which scene the menus load for a mode: the hunting environments by id, the scene of a hunting mode,
// and the scene the level selection plays its level in.
#include <string>

#include "core/MConstants.h"

struct PlayerDataSerializeable;
struct PlayerEnvironment;

/// Hunting environments the environment cards offer (ids 1 to 3).
inline constexpr int kHuntingEnvironments = 3;

/// The scene of hunting environment `id` (1 "HuntingEnv_Green", 2 "DeadLand", 3 "Island"); empty for
/// another id.
std::string EnvironmentScene(int id);
/// The record's entry of environment `id` (found by its id, wherever it stands in the list), or nullptr.
PlayerEnvironment* FindEnvironment(PlayerDataSerializeable& record, int id);
/// The environment the record has chosen when it is one of the cards and open, else environment 1.
int OpenEnvironment(const PlayerDataSerializeable& record);
/// The hunting scene of `mode`: the forest for the campaign mode, the desert, the savanna, the
/// underwater and the survival scenes for theirs, the chosen environment (`OpenEnvironment`) for the
/// flying and expert modes. Empty for the dinosaur mode, whose cards load their own scenes.
std::string HuntingScene(MConstants::GAME_MODES mode, const PlayerDataSerializeable* record);
/// The scene the level selection plays level `level` of `mode` in: a campaign level's environment
/// scene from its level data, else the mode's hunting scene. Empty when there is none.
std::string LevelSelectionScene(MConstants::GAME_MODES mode, int level);
