#pragma once
// NavAgent: walks its node over the navigation mesh toward a destination, along the straight path,
// with its own speed, acceleration, turning speed and stopping distance. It never crosses an off-mesh
// link by itself: at a link's start it stops and reports the link until FinishLink() puts it at the
// link's end, from where it carries on. While on a link the agent leaves its node alone, so the game
// may move the node along the link. No avoidance between agents.
//
// The path is kept as a corridor of polygons: when the game nudges the node (root motion, a push) or
// moves the destination a little, the corridor follows and only the straight path through it is drawn
// again. A full search runs for a new or far destination, a move the corridor cannot follow (a teleport,
// a wall in the way), a new bake, and after a link whose crossing left the corridor.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"

class dtPathCorridor;

namespace engine {

class NavAgent : public Component {
  ENGINE_COMPONENT(NavAgent)
 public:
  float speed = 3.5f;             ///< top speed, m/s
  float angularSpeed = 120.0f;    ///< turning speed, degrees/s
  float acceleration = 8.0f;      ///< m/s², for speeding up and braking
  float stoppingDistance = 0.0f;  ///< stops this far from the destination, metres
  float baseOffset = 0.0f;        ///< the node stands this far above the mesh, metres
  bool autoBraking = true;        ///< slows down to stop at the destination instead of overshooting
  bool updatePosition = true;     ///< writes its position to the node
  bool updateRotation = true;     ///< turns the node toward where it walks

  /// Sets the destination and plans the path; false (logged) when the agent is not on the mesh or the
  /// point has no mesh near it. A destination set while on a link is planned once the link is done.
  bool GoTo(Vec3 destination);
  /// The destination as snapped to the mesh.
  Vec3 destination() const { return destination_; }
  /// True while a destination waits to be planned (set while on a link or before the agent was placed).
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  /// Distance left along the path, metres (0 without a path).
  float remainingDistance() const;
  bool isStopped() const { return stopped_; }
  /// Stops walking (braking) while keeping the path; false walks on.
  void SetStopped(bool stopped) { stopped_ = stopped; }
  /// Current velocity, m/s.
  Vec3 velocity() const { return velocity_; }
  /// The corner it walks toward next.
  Vec3 steeringTarget() const;
  /// Moves to the mesh point nearest `position` at once; keeps the destination (planned from there).
  bool Warp(Vec3 position);
  bool Teleport(Vec3 position) { return Warp(position); }
  /// Forgets the path (and the destination).
  void ClearPath();
  bool isOnOffMeshLink() const { return onLink_; }
  /// The link it stands on (valid only while on one).
  NavLinkData currentLink() const { return onLink_ ? link_ : NavLinkData{}; }
  /// Puts the agent at the end of the link it stands on and lets it walk on; nothing when disabled.
  void FinishLink();
  /// True once the agent stands on the mesh.
  bool isOnNavMesh() const { return placed_; }

  void OnEnable() override;
  void OnDisable() override;
  ~NavAgent() override;
  NavAgent();
  NavAgent(const NavAgent& other);

 private:
  friend class NavigationSystem;
  void Advance(float dt);
  bool Place(Vec3 position);
  bool PlanTo(Vec3 destination);
  bool Retarget(Vec3 destination);
  bool Follow(Vec3 feet);
  void Tidy();
  void Step(Vec3 to);
  const std::vector<NavCorner>& Corners() const;
  bool CorridorLive() const;
  void WriteNode();
  void Arrive(size_t corner);

  NavigationSystem* system_ = nullptr;
  uint32_t generation_ = 0;
  bool placed_ = false;
  uint64_t poly_ = 0;
  Vec3 position_;    // on the mesh
  Vec3 written_;     // the node position last written, to notice the game moving the node
  Vec3 velocity_;
  Vec3 destination_;
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool pathPending_ = false;
  bool partial_ = false;   // the path ends short of the destination
  bool stopped_ = false;
  bool onLink_ = false;
  bool nudged_ = false;    // the corridor followed a move of the node and may now take a detour
  NavLinkData link_;
  uint64_t linkPoly_ = 0;  // the off-mesh connection of the link it stands on
  std::unique_ptr<dtPathCorridor> corridor_;
  uint32_t corridorGeneration_ = 0;  // the bake the corridor's polygons belong to (0: none loaded)
  // The straight path through the corridor, drawn again when the corridor changed.
  mutable std::vector<NavCorner> corners_;
  mutable size_t next_ = 0;
  mutable bool cornersStale_ = false;
};

}  // namespace engine
