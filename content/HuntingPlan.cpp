#include "content/HuntingPlan.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {
namespace {

using engine::Vec3;
using O = ::ObjectiveAnimals;

// name, plural, objective, health, body (width, height, length), movement, predator, walk, run,
// charge factor.
constexpr Species kSpecies[] = {
    {"Gazelle", "Gazelles", &O::gazelle, 60, {0.5f, 0.9f, 1.2f}, Movement::Land, false, 1, 6, 1.0f},
    {"DottedGazelle", "Dotted Gazelles", &O::gazelleDotted, 60, {0.5f, 0.9f, 1.2f}, Movement::Land, false, 1, 6, 1.0f},
    {"Zebra", "Zebras", &O::zebra, 120, {0.7f, 1.4f, 2.2f}, Movement::Land, false, 1, 6, 1.0f},
    {"Wildebeest", "Wildebeests", &O::wildbeast, 150, {0.8f, 1.4f, 2.3f}, Movement::Land, false, 1, 5, 1.0f},
    {"Buffalo", "Buffaloes", &O::buffalo, 200, {1.2f, 1.6f, 2.8f}, Movement::Land, false, 1, 5, 1.2f},
    {"Hippo", "Hippos", &O::hipppo, 300, {1.6f, 1.6f, 4.0f}, Movement::Land, false, 1, 4, 1.2f},
    {"Rhino", "Rhinos", &O::rhino, 300, {1.4f, 1.7f, 3.6f}, Movement::Land, false, 1, 5, 1.3f},
    {"Elephant", "Elephants", &O::elephant, 400, {2.5f, 3.2f, 5.0f}, Movement::Land, false, 1, 4, 1.2f},
    {"Hyena", "Hyenas", &O::hyena, 100, {0.6f, 0.9f, 1.5f}, Movement::Land, true, 1, 6, 1.2f},
    {"Wolf", "Wolves", &O::wolf, 100, {0.5f, 0.9f, 1.4f}, Movement::Land, true, 1, 6, 1.2f},
    {"Cheetah", "Cheetahs", &O::cheetah, 100, {0.5f, 0.9f, 1.6f}, Movement::Land, true, 1, 8, 1.25f},
    {"BlackCheetah", "Black Cheetahs", &O::cheetahBlack, 120, {0.5f, 0.9f, 1.6f}, Movement::Land, true, 1, 8, 1.25f},
    {"Lion", "Lions", &O::lion, 150, {0.8f, 1.2f, 2.4f}, Movement::Land, true, 1, 7, 1.2f},
    {"Crocodile", "Crocodiles", &O::crocodile, 200, {0.8f, 0.5f, 4.0f}, Movement::Land, true, 1, 4, 1.5f},
    {"Duck", "Ducks", &O::duck, 40, {0.4f, 0.4f, 0.5f}, Movement::Flying, false, 2, 4, 1.0f},
    {"Seagull", "Seagulls", &O::seagull, 40, {0.5f, 0.3f, 0.5f}, Movement::Flying, false, 2, 4, 1.0f},
    {"Owl", "Owls", &O::owl, 50, {0.5f, 0.5f, 0.5f}, Movement::Flying, false, 2, 3, 1.0f},
    {"Eagle", "Eagles", &O::eagle, 60, {0.9f, 0.4f, 0.8f}, Movement::Flying, false, 2, 5, 1.5f},
    {"Tuna", "Tunas", nullptr, 100, {0.5f, 0.6f, 1.6f}, Movement::Swimming, false, 1, 2, 1.0f},
    {"Grouper", "Groupers", nullptr, 100, {0.7f, 0.7f, 1.4f}, Movement::Swimming, false, 1, 2, 1.0f},
    {"Shark", "Sharks", nullptr, 250, {0.9f, 1.0f, 3.5f}, Movement::Swimming, true, 1, 3, 1.5f},
    {"Triceratops", "Triceratopses", &O::Triceratops, 500, {2.5f, 3.0f, 8.0f}, Movement::Land, false, 1, 5, 1.0f},
    {"Ankylosaurus", "Ankylosauruses", &O::Ankylosaurus, 500, {2.5f, 2.0f, 7.0f}, Movement::Land, false, 1, 4, 1.0f},
    {"Velociraptor", "Velociraptors", &O::Velociraptor, 150, {0.6f, 1.2f, 2.0f}, Movement::Land, true, 1, 9, 1.2f},
    {"Spinosaurus", "Spinosauruses", &O::spinosaurus, 600, {2.5f, 5.0f, 12.0f}, Movement::Land, true, 1, 6, 1.2f},
    {"TRex", "T-Rexes", &O::Trex, 800, {2.5f, 5.0f, 12.0f}, Movement::Land, true, 1, 7, 1.2f},
};

const Species& Named(std::string_view name) {
  for (const Species& s : kSpecies) {
    if (name == s.name) return s;
  }
  return kSpecies[0];
}

// What each set brings in, in the order it comes in: the first species from level 1, one more every
// second level.
std::vector<const Species*> Pool(HuntSet set) {
  std::vector<const char*> names;
  switch (set) {
    case HuntSet::Green: names = {"Gazelle", "Zebra", "Wolf", "Wildebeest", "Buffalo", "Lion", "Rhino", "Elephant"}; break;
    case HuntSet::Savanna:
      names = {"Gazelle", "Zebra", "Wildebeest", "Cheetah", "Hyena", "Lion", "Hippo", "Crocodile", "Rhino", "Elephant"};
      break;
    case HuntSet::Desert: names = {"DottedGazelle", "Hyena", "Wolf", "BlackCheetah", "Buffalo", "Rhino", "Lion"}; break;
    case HuntSet::Flying: names = {"Duck", "Seagull", "Owl", "Eagle"}; break;
    case HuntSet::UnderWater: names = {"Tuna", "Grouper", "Shark"}; break;
    case HuntSet::Expert:
      names = {"Zebra", "Lion", "DottedGazelle", "Hyena", "Buffalo", "BlackCheetah", "Rhino", "Cheetah", "Elephant"};
      break;
    case HuntSet::Dino: names = {"Triceratops", "Velociraptor", "Ankylosaurus", "Spinosaurus", "TRex"}; break;
  }
  std::vector<const Species*> pool;
  for (const char* n : names) pool.push_back(&Named(n));
  return pool;
}

/// Health of the heaviest animal a level that lets wounded animals run (at the player or away) brings.
constexpr int kFightBackHealthCap = 150;

/// Animals side by side across the view, and metres between rows.
constexpr int kAnimalsPerRow = 4;
constexpr float kRowDepth = 14;

/// Seconds a timed level gives for each point of its animals' health, on top of its share per animal.
constexpr float kTimedSecondsPerHealth = 0.1f;

/// The way point of a land animal's loop where it stops to eat.
constexpr int32_t kEatWayPoint = 2;

// How each kind of gunner fights: its health, the damage of a shot that hurts the player, the metres
// it sees and the half-angle of its view.
struct GunnerStats {
  float health;
  float playerDamage;
  float sight;
  float cone;
};
constexpr GunnerStats kPostStats{80, 0.6f, 60, 50};
constexpr GunnerStats kDroneStats{40, 0.5f, 45, 180};
constexpr GunnerStats kHelicopterStats{120, 0.4f, 90, 90};
// Where they are. A post is near on one flank, in front of the animals' ground so their bodies never
// stand in its line of fire; a second one watches from a tower beyond them, high enough to see over
// their backs. The drone hovers above the animals on a small loop, the helicopter circles behind them.
constexpr Vec3 kNearPost{9, 0, 15};
constexpr Vec3 kTowerPost{6, 6, 46};
constexpr Vec3 kDroneLoop{5, 9, 30};
constexpr float kDroneLoopRadius = 3;
constexpr int kDroneLoopPoints = 4;
constexpr Vec3 kHelicopterCircle{0, 16, 50};
constexpr float kHelicopterRadius = 12;
constexpr int kHelicopterStations = 16;
// Which levels they guard.
constexpr int kFirstGuardedLevel = 8;
/// The most health a guarded level's animals and gunners add up to: what the rounds of a fresh
/// record's rifle bring down with a couple to spare.
constexpr float kGuardedHealth = 880;
constexpr int kFirstLevelWithAirGunner = 13;
/// Seconds a timed level gives for each gunner.
constexpr float kTimedSecondsPerGunner = 20;

bool LandSet(HuntSet set) {
  return set == HuntSet::Green || set == HuntSet::Savanna || set == HuntSet::Desert || set == HuntSet::Dino;
}

PlannedGunner Gunner(GunnerKind kind, const GunnerStats& stats, Vec3 at, float radius = 0) {
  return {kind, at, radius, stats.health, stats.playerDamage, stats.sight, stats.cone};
}

// A closed loop of `points` way points around `centre`, starting on its far side and going round
// clockwise seen from above.
std::vector<Vec3> Loop(Vec3 centre, float radius, int points) {
  std::vector<Vec3> loop;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * engine::PI * static_cast<float>(i) / static_cast<float>(points);
    loop.push_back(centre + Vec3(radius * std::sin(a), 0, radius * std::cos(a)));
  }
  return loop;
}

// "A machine-gun post", "2 machine-gun posts and a helicopter".
std::string Guards(const HuntLevelPlan& plan) {
  std::map<GunnerKind, int> counts;
  for (const PlannedGunner& g : plan.gunners) ++counts[g.kind];
  std::string list;
  size_t i = 0;
  for (const auto& [kind, n] : counts) {
    if (i > 0) list += i + 1 == counts.size() ? " and " : ", ";
    const char* name = kind == GunnerKind::Post ? "machine-gun post" : kind == GunnerKind::Drone ? "drone" : "helicopter";
    list += (n == 1 ? std::string(i == 0 ? "A " : "a ") : std::to_string(n) + " ") + name + (n == 1 ? "" : "s");
    ++i;
  }
  return list;
}

std::string Briefing(const HuntLevelPlan& plan) {
  std::map<const Species*, int> counts;
  std::vector<const Species*> order;
  for (const PlannedAnimal& a : plan.animals) {
    if (counts[a.species]++ == 0) order.push_back(a.species);
  }
  std::string line = "Hunt ";
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0) line += i + 1 == order.size() ? " and " : ", ";
    const int n = counts[order[i]];
    line += n == 1 ? std::string("a ") + order[i]->name : std::to_string(n) + " " + order[i]->plural;
  }
  line += ".";
  if (plan.killTarget != static_cast<int>(plan.animals.size() + plan.gunners.size())) {
    line += " " + std::to_string(plan.killTarget) + " kills win the level.";
  }
  if (plan.continuousRun) line += " They will not stop running.";
  if (plan.escapeAttack) line += " Hit one and it runs: do not let it escape.";
  else if (plan.huntAttack) line += " They are coming for you.";
  else if (plan.animalAttack) line += " Wounded ones fight back.";
  if (!plan.gunners.empty()) {
    const bool one = plan.gunners.size() == 1;
    line += " " + Guards(plan) + (one ? " guards" : " guard") + " them: take " + (one ? "it" : "them") + " out too.";
  }
  if (plan.civilians > 0) line += " Do not shoot the villagers.";
  if (plan.timed) {
    const int seconds = static_cast<int>(plan.levelTime);
    line += " You have " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
            std::to_string(seconds % 60) + ".";
  }
  return line;
}

}  // namespace

int HuntLevelCount(HuntSet set) {
  switch (set) {
    case HuntSet::Flying:
    case HuntSet::UnderWater: return 15;
    case HuntSet::Dino: return 10;
    default: return 20;
  }
}

std::span<const Species> AllSpecies() { return kSpecies; }

std::vector<Vec3> GunnerStations(const PlannedGunner& gunner) {
  switch (gunner.kind) {
    case GunnerKind::Post: return {gunner.position};
    case GunnerKind::Drone: return Loop(gunner.position, gunner.radius, kDroneLoopPoints);
    case GunnerKind::Helicopter: return Loop(gunner.position, gunner.radius, kHelicopterStations);
  }
  return {gunner.position};
}

std::string AnimalTemplateKey(const Species& species) { return std::string("Animal_") + species.name; }

HuntLevelPlan PlanHuntLevel(HuntSet set, int level) {
  HuntLevelPlan plan;
  plan.set = set;
  plan.level = std::clamp(level, 1, HuntLevelCount(set));
  const int n = plan.level;
  const bool land = LandSet(set);
  const bool expert = set == HuntSet::Expert;

  // Mission kinds by number: every third level is timed, every eighth keeps its animals running, from
  // level 5 one in five provokes its predators and one in six lets wounded animals fight back; expert
  // levels are all timed, every fourth has animals that flee when hit and one in six animals that
  // fight back.
  plan.timed = expert || (land && n % 3 == 0) || (set == HuntSet::Flying && n % 2 == 0) ||
               (set == HuntSet::UnderWater && n % 4 == 0);
  plan.huntAttack = land && n >= 5 && n % 5 == 4;
  plan.escapeAttack = expert && n % 4 == 2;
  // Animals that never stop running are not also made to flee when hit: one shot would have to kill.
  plan.continuousRun = set == HuntSet::UnderWater || (land && n % 8 == 7) || (set == HuntSet::Flying && n % 3 == 0) ||
                       (expert && n % 5 == 0 && !plan.escapeAttack);
  plan.animalAttack = plan.huntAttack || plan.escapeAttack || ((land || expert) && n % 6 == 5);
  plan.underwaterEnvironment = (n - 1) % 4;

  const std::vector<const Species*> pool = Pool(set);
  const int available = std::min(static_cast<int>(pool.size()), 1 + (n - 1) / 2);
  int count = std::min(1 + n / 4, 4) + (expert ? 1 : 0);
  if (set == HuntSet::Dino) count = std::min(1 + n / 4, 3);
  // A provoked or fighting level brings its predators in.
  std::vector<const Species*> picks;
  for (int j = 0; j < count; ++j) picks.push_back(pool[static_cast<size_t>(n + 2 * j) % static_cast<size_t>(available)]);
  if (plan.huntAttack) {
    for (const Species*& s : picks) {
      if (!s->predator) {
        for (int k = available - 1; k >= 0; --k) {
          if (pool[static_cast<size_t>(k)]->predator) {
            s = pool[static_cast<size_t>(k)];
            break;
          }
        }
      }
    }
  }

  // An animal that fights back or runs off when hit has to be downed in the few shots its run leaves
  // time for: on those levels a heavy pick gives way to the strongest one the level has within reach.
  if (plan.animalAttack) {
    for (const Species*& s : picks) {
      if (s->health <= kFightBackHealthCap) continue;
      for (int k = available - 1; k >= 0; --k) {
        const Species* other = pool[static_cast<size_t>(k)];
        if (other->health <= kFightBackHealthCap && (!plan.huntAttack || other->predator)) {
          s = other;
          break;
        }
      }
    }
  }

  // Paths stand ahead of the spawn point, side by side across the view, each a loop of way points:
  // birds high and wide, fish in a shallow band, land animals on the ground.
  const Movement movement = picks.front()->movement;
  const float height = movement == Movement::Flying ? 14.0f + static_cast<float>(n % 4) * 3 : movement == Movement::Swimming ? 3.0f : 0.0f;
  const float radius = movement == Movement::Flying ? 9.0f : set == HuntSet::Dino ? 7.0f : 5.0f;
  const int points = movement == Movement::Land ? 5 : 6;
  const float depth = 24.0f + static_cast<float>(n % 5) * 2;
  // Birds' wide loops overlap a little, so the outermost ones still come within the view's turn.
  const float spread = movement == Movement::Flying ? radius + 6 : 2 * radius + 3;
  const int columns = std::min(count, kAnimalsPerRow);
  for (int j = 0; j < count; ++j) {
    PlannedAnimal a;
    a.species = picks[static_cast<size_t>(j)];
    // Four side by side at most, so the outermost loops stay within the view's turn; a fifth stands
    // in a second row behind.
    const int column = j % kAnimalsPerRow;
    const int row = j / kAnimalsPerRow;
    const float across = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * spread;
    const Vec3 centre(across, height, depth + static_cast<float>(j % 2) * 4 + static_cast<float>(row) * kRowDepth);
    a.path = Loop(centre, radius, points);
    // A grazer stops to eat at the far side of its loop: the walk reports its start first, then
    // every way point from the first one on.
    if (a.species->movement == Movement::Land) a.eatPoints = {kEatWayPoint + 1};
    if (plan.escapeAttack) {
      // Away from the player and out of the scene.
      a.attack = {a.path[0] + Vec3(0, 0, 12), a.path[0] + Vec3(across * 0.5f, 0, 30), a.path[0] + Vec3(across, 0, 50)};
    } else if (plan.animalAttack || (set == HuntSet::UnderWater && a.species->predator)) {
      // Straight at the player. The strike comes two way points before the run's end (the run counts
      // where it starts as its first), so the run goes on past him: the strike falls just in front of
      // the spawn point, and a bird swoops on beside him and back out to where it came from. The run
      // is a closed path timed by its open length: ending near its start keeps the charge at the
      // animal's own speed.
      const Vec3 front(0, height, 3);
      a.attack = {a.path[0] + (front - a.path[0]) * 0.5f, front, Vec3(6, height, 0), a.path[0] + Vec3(3, 0, -4)};
    }
    plan.animals.push_back(std::move(a));
  }
  // Gunners guard the land levels from the middle of a set on, three levels in four: a machine-gun
  // post on one flank, joined from level 13 by a drone over the other (forest and savanna) or a
  // helicopter (desert and expert), and in a set's last level by a second post on a tower. Not where
  // animals charge, flee or fight back: a shot spent on a gunner is one the charge leaves no time
  // for. Never where the animals come back: there the kill target could be made up by animals alone
  // and the level won with a gunner still firing.
  const bool guarded = (land || expert) && set != HuntSet::Dino && n >= kFirstGuardedLevel && n % 4 != 3;
  // Each gunner takes its share of the rounds the player carries: one joins only while the level's
  // animals and gunners stay within kGuardedHealth.
  float load = 0;
  for (const PlannedAnimal& a : plan.animals) load += static_cast<float>(a.species->health);
  auto guard = [&](const PlannedGunner& g) {
    if (load + g.health > kGuardedHealth) return;
    load += g.health;
    plan.gunners.push_back(g);
  };
  if (guarded && !plan.animalAttack && !plan.continuousRun) {
    const float side = (n / 3) % 2 == 0 ? 1.0f : -1.0f;
    guard(Gunner(GunnerKind::Post, kPostStats, Vec3(side * kNearPost.x, kNearPost.y, kNearPost.z)));
    if (n >= kFirstLevelWithAirGunner) {
      const bool drone = set == HuntSet::Green || set == HuntSet::Savanna;
      guard(drone ? Gunner(GunnerKind::Drone, kDroneStats, Vec3(-side * kDroneLoop.x, kDroneLoop.y, kDroneLoop.z),
                           kDroneLoopRadius)
                  : Gunner(GunnerKind::Helicopter, kHelicopterStats, kHelicopterCircle, kHelicopterRadius));
    }
    if (n == HuntLevelCount(set)) {
      guard(Gunner(GunnerKind::Post, kPostStats, Vec3(-side * kTowerPost.x, kTowerPost.y, kTowerPost.z)));
    }
  }
  const int gunners = static_cast<int>(plan.gunners.size());
  plan.killTarget = count + gunners + (plan.continuousRun ? 1 : 0);
  if (plan.timed) {
    // A base, a share per animal, and more for the heavy ones that take several shots.
    int health = 0;
    for (const PlannedAnimal& a : plan.animals) health += a.species->health;
    plan.levelTime = (expert ? 30.0f : 45.0f) + (expert ? 20.0f : 25.0f) * static_cast<float>(count) +
                     kTimedSecondsPerHealth * static_cast<float>(health) + kTimedSecondsPerGunner * static_cast<float>(gunners);
  }
  if (plan.continuousRun || expert || set == HuntSet::Flying || set == HuntSet::UnderWater) {
    plan.waypointDurationTime = std::max(12, 30 - n);
  }
  // Grazers stand about on the quieter levels, off to the side where they are no target.
  if ((set == HuntSet::Green || set == HuntSet::Savanna) && n >= 3 && n % 2 == 1) {
    for (int side = -1; side <= 1; side += 2) {
      PlannedAnimal d;
      d.species = pool[0];
      d.path = {Vec3(static_cast<float>(side) * (spread * static_cast<float>(count) / 2 + 6), 0, depth - 6)};
      plan.decorations.push_back(std::move(d));
    }
  }
  for (const PlannedAnimal& a : plan.animals) {
    if (a.species->objective) plan.objectives.*(a.species->objective) = true;
  }
  // Villagers gather by the forest levels now and then, off to the side of the paths.
  if (set == HuntSet::Green && n % 5 == 2) plan.civilians = 2;
  plan.missionStatement = Briefing(plan);
  return plan;
}

}  // namespace content
