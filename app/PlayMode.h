#pragma once
// The game modes `ombrelux play --mode` starts in, and the way in that the menus would take: the mode
// and its selected level set as the menu sets them, then the scene its levels are played in loaded.
#include <optional>
#include <string>
#include <string_view>

#include "core/MConstants.h"

/// The mode of a `--mode` name (campaign, savanna, desert, flying, underwater, expert, dino, survival).
std::optional<MConstants::GAME_MODES> ParsePlayMode(std::string_view name);
/// The `--mode` name of a mode ("unknown" for a mode `--mode` does not offer).
std::string_view PlayModeName(MConstants::GAME_MODES mode);
/// Every `--mode` name, comma separated.
std::string PlayModeNames();

/// The level number the menus play next in `mode`, from the live record: the mode's selected level,
/// pulled back to the mode's level count as the level selection does; the first dinosaur card in the
/// dinosaur mode. 0 without a player-data holder.
int SelectedLevel(MConstants::GAME_MODES mode);
/// The scene the menus load for level `level` of `mode`: the savanna and the desert have their own
/// environment, the underwater mode its scene, the flying and expert modes the environment the
/// record has chosen (the first one when that is locked), a campaign or dinosaur level the scene of
/// its level data.
std::string ModeScene(MConstants::GAME_MODES mode, int level);
/// Sets the mode and its selected level and asks for the mode's scene (loaded at the next frame). The
/// scene's name, or empty (logged) without a player-data holder.
std::string EnterMode(MConstants::GAME_MODES mode);
