#include "engine/navigation/NavAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
const Vec3 kPlaceExtents{2, 4, 2};
// Moves of the node or of the destination up to this far (horizontally) are followed by the corridor;
// a longer one (a teleport, a new errand) places the agent anew or searches the whole path.
constexpr float kFollowRange = 2.0f;
// How far the corridor may end from where the node was put, horizontally and vertically, and still
// count as having followed it.
constexpr float kFollowSlack = 0.05f;
constexpr float kFollowClimb = 1.0f;
// How far ahead a nudged corridor looks for a straighter way, metres.
constexpr float kShortcutRange = 15.0f;

// Detour reads and writes points as three floats.
struct Pt {
  float v[3];
  explicit Pt(Vec3 p) : v{p.x, p.y, p.z} {}
};
Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

NavAgent::NavAgent() = default;

NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      baseOffset(o.baseOffset),
      autoBraking(o.autoBraking),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation) {}

NavAgent::~NavAgent() {
  if (system_) system_->RemoveAgent(*this);
}

void NavAgent::OnEnable() {
  Scene* s = node().scene();
  if (!s) return;
  system_ = &s->engine().System<NavigationSystem>();
  system_->AddAgent(*this);
  if (!corridor_) corridor_ = NavigationSystem::NewCorridor();
  Vec3 feet = transform().position() - Vec3::Up() * baseOffset;
  if (!Place(feet) && system_->hasMesh()) {
    Log::Warning("NavAgent on ", node().Path(), " is not close enough to the navigation mesh");
  }
}

void NavAgent::OnDisable() {
  if (system_) system_->RemoveAgent(*this);
  system_ = nullptr;
  placed_ = false;
  onLink_ = false;
  link_ = {};
  velocity_ = {};
  ClearPath();
}

bool NavAgent::Place(Vec3 position) {
  if (!system_) return false;
  Vec3 onMesh;
  uint64_t poly = system_->NearestPoly(position, kPlaceExtents, &onMesh);
  generation_ = system_->generation();
  // The corridor no longer starts where the agent stands; callers with a destination plan again.
  corridorGeneration_ = 0;
  nudged_ = false;
  if (!poly) {
    placed_ = false;
    return false;
  }
  poly_ = poly;
  position_ = onMesh;
  placed_ = true;
  WriteNode();
  return true;
}

bool NavAgent::GoTo(Vec3 destination) {
  if (!isActiveAndEnabled() || !system_ || (!placed_ && !Place(transform().position() - Vec3::Up() * baseOffset))) {
    Log::Error("GoTo can only be called on an active agent that is on the navigation mesh (", node().Path(), ")");
    return false;
  }
  destination_ = destination;
  hasDestination_ = true;
  if (onLink_) {
    pathPending_ = true;
    return true;
  }
  return Retarget(destination) || PlanTo(destination);
}

bool NavAgent::CorridorLive() const {
  return corridor_ && system_ && corridorGeneration_ != 0 && corridorGeneration_ == system_->generation();
}

bool NavAgent::PlanTo(Vec3 destination) {
  pathPending_ = false;
  partial_ = false;
  nudged_ = false;
  cornersStale_ = false;
  corridorGeneration_ = 0;
  if (!system_ || !corridor_ || !system_->Plan(poly_, position_, destination, *corridor_, partial_) ||
      !system_->Corners(*corridor_, corners_)) {
    hasPath_ = false;
    corners_.clear();
    next_ = 0;
    return false;
  }
  corridorGeneration_ = system_->generation();
  next_ = corners_.size() > 1 ? 1 : corners_.size();
  destination_ = corners_.back().position;
  hasPath_ = true;
  return true;
}

// A destination close to the current one moves the corridor's end instead of searching again.
bool NavAgent::Retarget(Vec3 destination) {
  if (!CorridorLive() || partial_ || pathPending_) return false;
  Vec3 target;
  uint64_t poly = system_->NearestPoly(destination, kPlaceExtents, &target);
  if (!poly) return false;
  Vec3 current = ToVec(corridor_->getTarget());
  if (!(target == current)) {
    if (FlatDistance(target, current) > kFollowRange) return false;
    if (!corridor_->moveTargetPosition(Pt(target).v, system_->query(), system_->filter())) return false;
    // Stopped short (a wall between the two): the caller searches the whole path.
    if (corridor_->getLastPoly() != poly || FlatDistance(ToVec(corridor_->getTarget()), target) > kFollowSlack) {
      return false;
    }
    cornersStale_ = true;
  }
  destination_ = ToVec(corridor_->getTarget());
  return true;
}

// The game moved the node to `feet`: the corridor follows when the mesh leads there from where the
// agent stood; false for a move it cannot follow.
bool NavAgent::Follow(Vec3 feet) {
  if (!CorridorLive() || FlatDistance(feet, position_) > kFollowRange) return false;
  if (!corridor_->movePosition(Pt(feet).v, system_->query(), system_->filter())) return false;
  Vec3 reached = ToVec(corridor_->getPos());
  bool followed = FlatDistance(reached, feet) <= kFollowSlack;
  if (!followed) {
    // Pushed off the mesh's edge: the corridor stops at the edge, which is right when no other part of
    // the mesh lies nearer the node.
    Vec3 nearest;
    followed = system_->NearestPoly(feet, kPlaceExtents, &nearest) && FlatDistance(nearest, reached) <= kFollowSlack;
  }
  if (!followed || std::fabs(reached.y - feet.y) > kFollowClimb) return false;
  poly_ = corridor_->getFirstPoly();
  position_ = reached;
  nudged_ = true;
  cornersStale_ = true;
  return true;
}

// After a nudge the corridor may double back: look for a straighter way before walking on.
void NavAgent::Tidy() {
  nudged_ = false;
  dtNavMeshQuery* query = system_->query();
  if (!CorridorLive() || !query) return;
  const std::vector<NavCorner>& corners = Corners();
  if (next_ < corners.size() && !corners[next_].linkStart) {
    const NavCorner& beyond = corners[std::min(next_ + 1, corners.size() - 1)];
    corridor_->optimizePathVisibility(Pt(beyond.position).v, kShortcutRange, query, system_->filter());
  }
  corridor_->optimizePathTopology(query, system_->filter());
  cornersStale_ = true;
}

const std::vector<NavCorner>& NavAgent::Corners() const {
  if (cornersStale_ && CorridorLive()) {
    cornersStale_ = false;
    if (!system_->Corners(*corridor_, corners_)) corners_.clear();
    next_ = corners_.size() > 1 ? 1 : corners_.size();
  }
  return corners_;
}

// Moves the agent along the mesh toward `to`, the corridor with it while there is a path.
void NavAgent::Step(Vec3 to) {
  if (CorridorLive()) {
    if (corridor_->movePosition(Pt(to).v, system_->query(), system_->filter())) {
      poly_ = corridor_->getFirstPoly();
      position_ = ToVec(corridor_->getPos());
    }
    return;
  }
  Vec3 moved;
  if (uint64_t poly = system_->MoveAlongSurface(poly_, position_, to, moved)) {
    poly_ = poly;
    position_ = moved;
  }
}

float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  const std::vector<NavCorner>& corners = Corners();
  float d = 0;
  Vec3 at = position_;
  for (size_t i = next_; i < corners.size(); ++i) {
    d += Vec3::Distance(at, corners[i].position);
    at = corners[i].position;
  }
  return d;
}

Vec3 NavAgent::steeringTarget() const {
  const std::vector<NavCorner>& corners = Corners();
  return next_ < corners.size() ? corners[next_].position : position_;
}

bool NavAgent::Warp(Vec3 position) {
  if (!system_ || !Place(position)) return false;
  onLink_ = false;
  link_ = {};
  linkPoly_ = 0;
  velocity_ = {};
  if (hasDestination_) PlanTo(destination_);
  return true;
}

void NavAgent::ClearPath() {
  hasPath_ = false;
  pathPending_ = false;
  hasDestination_ = false;
  partial_ = false;
  nudged_ = false;
  corridorGeneration_ = 0;
  cornersStale_ = false;
  corners_.clear();
  next_ = 0;
}

void NavAgent::FinishLink() {
  if (!isActiveAndEnabled() || !system_ || !onLink_) return;
  onLink_ = false;
  dtPolyRef refs[2];
  float start[3], end[3];
  if (CorridorLive() && linkPoly_ &&
      corridor_->moveOverOffmeshConnection(static_cast<dtPolyRef>(linkPoly_), refs, start, end, system_->query())) {
    // The corridor now starts where the link lands.
    poly_ = corridor_->getFirstPoly();
    position_ = ToVec(corridor_->getPos());
    cornersStale_ = true;
  } else {
    Vec3 onMesh = link_.end;
    if (uint64_t poly = system_->NearestPoly(link_.end, kPlaceExtents, &onMesh)) {
      poly_ = poly;
      position_ = onMesh;
    }
    // The corridor did not come along: search from the landing.
    corridorGeneration_ = 0;
    if (hasDestination_) pathPending_ = true;
  }
  link_ = {};
  linkPoly_ = 0;
  velocity_ = {};
  WriteNode();
  if (pathPending_ && hasDestination_) PlanTo(destination_);
}

void NavAgent::WriteNode() {
  if (updatePosition) transform().SetPosition(position_ + Vec3::Up() * baseOffset);
  written_ = transform().position();
}

void NavAgent::Arrive(size_t corner) {
  const NavCorner& c = corners_[corner];
  position_ = c.position;
  next_ = corner + 1;
  if (!c.linkStart) return;
  // Stop at the link and hand it to the game; the corner after it is where the link lands.
  Vec3 end = next_ < corners_.size() ? corners_[next_].position : c.position;
  link_ = system_->LinkData(c.link, c.position, end);
  linkPoly_ = c.poly;
  onLink_ = true;
  velocity_ = {};
}

void NavAgent::Advance(float dt) {
  if (!system_) return;
  if (generation_ != system_->generation()) {
    // The mesh was baked again: find our polygon (and path) anew.
    onLink_ = false;
    if (Place(transform().position() - Vec3::Up() * baseOffset) && hasDestination_) PlanTo(destination_);
  }
  if (!placed_ || onLink_ || dt <= 0) return;
  if (updatePosition && !(transform().position() == written_)) {
    // Something else moved the node: carry on from where it is now, along the same corridor when it
    // can follow, else placed anew with a new path.
    Vec3 feet = transform().position() - Vec3::Up() * baseOffset;
    if (!Follow(feet)) {
      if (!Place(feet)) return;
      if (hasDestination_) PlanTo(destination_);
    }
  }
  if (pathPending_ && hasDestination_) PlanTo(destination_);

  Vec3 desired;
  bool walking = hasPath_ && !stopped_ && next_ < Corners().size();
  if (walking && nudged_) {
    Tidy();
    walking = next_ < Corners().size();
  }
  const std::vector<NavCorner>& corners = corners_;
  Vec3 toCorner;
  float cornerDistance = 0;
  if (walking) {
    const NavCorner& c = corners[next_];
    toCorner = c.position - position_;
    toCorner.y = 0;
    cornerDistance = toCorner.Magnitude();
    bool lastLeg = next_ + 1 == corners.size();
    float remaining = remainingDistance();
    if (lastLeg && remaining <= stoppingDistance) {
      walking = false;
    } else if (cornerDistance > 1e-5f) {
      float top = speed;
      float brake = c.linkStart ? cornerDistance : (lastLeg ? remaining - stoppingDistance : -1.0f);
      if (autoBraking && brake >= 0) {
        top = std::min(speed, std::max(std::sqrt(2.0f * acceleration * brake), std::min(speed, 0.1f)));
      }
      desired = toCorner / cornerDistance * top;
    }
  }
  velocity_ = Vec3::MoveTowards(velocity_, desired, acceleration * dt);
  Vec3 step = velocity_ * dt;
  bool reached = false;
  if (walking && cornerDistance <= 1e-5f) {
    reached = true;
    step = {};
  } else if (walking && step.Magnitude() >= cornerDistance) {
    step = toCorner;
    reached = true;
  }
  if (step.SqrMagnitude() > 0) Step(position_ + step);
  if (reached) Arrive(next_);

  Vec3 flat{velocity_.x, 0, velocity_.z};
  if (updateRotation && flat.SqrMagnitude() > 1e-4f) {
    float target = std::atan2(flat.x, flat.z) * Rad2Deg;
    float yaw = Mathf::MoveTowardsAngle(transform().eulerAngles().y, target, angularSpeed * dt);
    transform().SetRotation(Quat::Euler(0, yaw, 0));
  }
  WriteNode();
}

}  // namespace engine
