#include "content/Desert01Navigation.h"

#include <string>

#include "enemies/CustomOffMeshLink.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"

namespace content {
namespace {

using engine::Node;
using engine::Scene;
using engine::Vec3;

constexpr float kFloorSize = 100.0f;  // covers the ring of level spawn points (radius 40) and the containers beyond it
constexpr float kTowerSize = 8.0f;
constexpr float kWallLength = 10.0f;
constexpr float kWallHeight = 1.0f;   // above the agents' step height, so it is crossed by a vault
constexpr float kWallThickness = 0.4f;
// The levels' lanes run in from the ring of spawn points (radius 40) no nearer the middle than about
// 11 m, so what could block a shot stands inside 9 m of the middle (the tower and the wall) or outside
// the ring (the containers), never between a cover spot and its wave's enemies.
constexpr float kWallZ = -7.5f;

// A solid block standing on the floor, `size` metres, its foot centred on `foot`.
Node* Block(Scene& scene, Node& parent, std::string name, Vec3 foot, Vec3 size, const char* tag = nullptr) {
  Node* n = scene.CreateNode(std::move(name), &parent);
  n->transform.SetLocalPosition(foot + Vec3(0, size.y / 2, 0));
  n->AddComponent<engine::BoxCollider>()->SetSize(size);
  if (tag) n->tag = tag;
  return n;
}

// A link and the marker that tells the AI shooters how to cross it.
CustomOffMeshLink* Link(Scene& scene, Node& parent, std::string name, Vec3 start, Vec3 end, bool bidirectional,
                        OffMeshLinkType move) {
  Node* n = scene.CreateNode(std::move(name), &parent);
  auto* link = n->AddComponent<engine::OffMeshLink>();
  link->localStart = start;
  link->localEnd = end;
  link->bidirectional = bidirectional;
  auto* marker = n->AddComponent<CustomOffMeshLink>();
  marker->linkType = move;
  return marker;
}

}  // namespace

void BuildDesert01Navigation(Scene& scene) {
  Node* root = scene.CreateNode("Navigation");
  root->AddComponent<engine::NavStatic>();  // every collider below is walkable geometry

  Block(scene, *root, "DesertFloor", {0, -1, 0}, {kFloorSize, 1, kFloorSize}, "Ground");
  const float half = kTowerSize / 2;
  Block(scene, *root, "WatchTower", {0, 0, 0}, {kTowerSize, kDesertTowerHeight, kTowerSize});
  Block(scene, *root, "LowWall", {0, 0, kWallZ}, {kWallLength, kWallHeight, kWallThickness});
  Block(scene, *root, "Container_A", {-35, 0, 35}, {6, 2.6f, 2.4f}, "Metal");
  Block(scene, *root, "Container_B", {35, 0, -35}, {6, 2.6f, 2.4f}, "Metal");
  Block(scene, *root, "Container_C", {-10, 0, -46}, {2.4f, 2.6f, 6}, "Metal");

  // Up the tower's south face and down its east face; over the middle of the wall, both ways.
  Node* links = scene.CreateNode("OffMeshLinks", root);
  Link(scene, *links, "TowerClimb", {0, 0, -half - 0.8f}, {0, kDesertTowerHeight, -half + 0.8f}, false,
       OffMeshLinkType::Climb);
  Link(scene, *links, "TowerJumpDown", {half - 0.8f, kDesertTowerHeight, 0}, {half + 1.6f, 0, 0}, false,
       OffMeshLinkType::Jump)
      ->jumpHeight = kDesertJumpHeight;
  Link(scene, *links, "WallVault", {0, 0, kWallZ + 0.9f}, {0, 0, kWallZ - 0.9f}, true, OffMeshLinkType::Vault);
}

}  // namespace content
