#pragma once
// The design of the hunting levels, worked out from a few numbers rather than laid out one by one:
// which species a level brings in and how many, where their paths run in front of the player, which
// levels are timed, which animals fight back, flee or keep running, and the briefing line that says
// so. The scene builders turn a plan into a level object with its way-point roots and templates.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "levels/ObjectiveAnimals.h"

namespace content {

/// A set of hunting levels: one level list of one kind of scene.
enum class HuntSet {
  Green,       ///< the forest levels of "HuntingEnv_Green"
  Savanna,     ///< the savanna levels of "Island" and "IslandNight"
  Desert,      ///< the yelling-desert levels of "DeadLand" and "DeadLandNight"
  Flying,      ///< the bird levels of the three land scenes
  UnderWater,  ///< the fish levels of "UnderWater"
  Expert,      ///< the expert levels of the three land scenes
  Dino,        ///< the dinosaur levels of the four campaign scenes
};

/// Levels of each set.
int HuntLevelCount(HuntSet set);

/// How an animal moves.
enum class Movement { Land, Flying, Swimming };

/// One species: its template and what the objective camera shows for it.
struct Species {
  const char* name;      ///< template "Animal_" + name
  const char* plural;    ///< for the briefing line
  bool ::ObjectiveAnimals::*objective;  ///< the objective flag; nullptr for the fish
  int32_t health;
  engine::Vec3 size;     ///< body box, metres (width, height, length)
  Movement movement;
  bool predator;         ///< may be provoked into attacking the player
  int32_t walkSpeed;     ///< time scale of its walk (about a metre a second at 1 on a free path)
  int32_t runSpeed;      ///< metres a second of its attack run; time scale of its running paths
  float runSpeedMultiPlier;  ///< how much faster than its run it charges
};

/// Every species with a template.
std::span<const Species> AllSpecies();
/// The template key of a species.
std::string AnimalTemplateKey(const Species& species);

/// One hunted animal: its species and the path it walks.
struct PlannedAnimal {
  const Species* species = nullptr;
  std::vector<engine::Vec3> path;    ///< way points in the level's frame (x right, y up, z ahead), metres
  std::vector<engine::Vec3> attack;  ///< attack or escape run, same frame; empty without one
  std::vector<int32_t> eatPoints;    ///< way points where it stops to eat, numbered as its walk reports them
};

/// What guards a level besides its animals.
enum class GunnerKind {
  Post,        ///< a machine-gun post on the ground, or on a watch tower when it stands above it
  Drone,       ///< an attack drone hovering round a small loop
  Helicopter,  ///< a gunner helicopter circling ahead
};

/// One gunner: where it is and how it fights. A post and a drone turn to the player at once; the
/// helicopter sees the player over the half of its circle where it flies his way.
struct PlannedGunner {
  GunnerKind kind = GunnerKind::Post;
  engine::Vec3 position;  ///< level frame: the post's spot (its height is the tower's), the middle of the
                          ///< drone's loop or of the helicopter's circle, at the height it flies
  float radius = 0;       ///< of the drone's loop or the helicopter's circle, metres
  float health = 0;
  float playerDamage = 0; ///< of each shot that hurts the player
  float sight = 0;        ///< metres it sees and shoots
  float cone = 0;         ///< half-angle of its view, degrees
};

/// One hunting level.
struct HuntLevelPlan {
  HuntSet set = HuntSet::Green;
  int32_t level = 1;
  std::vector<PlannedAnimal> animals;        ///< one path each
  std::vector<PlannedAnimal> decorations;    ///< decoration animals (their first way point is the spot)
  int32_t killTarget = 1;
  bool timed = false;
  float levelTime = 0;                       ///< seconds
  bool continuousRun = false;
  bool animalAttack = false;
  bool escapeAttack = false;
  bool huntAttack = false;
  int32_t waypointDurationTime = 0;          ///< seconds for a running animal's whole path
  int32_t underwaterEnvironment = 0;         ///< 0..3
  int32_t civilians = 0;                     ///< villagers standing by, who must not be shot
  std::vector<PlannedGunner> gunners;        ///< each counts one kill of the kill target
  ::ObjectiveAnimals objectives;
  std::string missionStatement;
};

/// The plan of level `level` of `set` (numbers outside 1..count are clamped). The same set and number
/// always give the same plan.
HuntLevelPlan PlanHuntLevel(HuntSet set, int level);

/// Every point a gunner shows at: a post's or drone's spot, way points round a helicopter's circle.
std::vector<engine::Vec3> GunnerStations(const PlannedGunner& gunner);

/// Radius of the ring the hunting levels' spawn points stand on, metres.
inline constexpr float kHuntSpawnRing = 40;

}  // namespace content
