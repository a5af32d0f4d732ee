#include "engine/navigation/NavAgent.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
const Vec3 kPlaceExtents{2, 4, 2};
}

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
  return PlanTo(destination);
}

bool NavAgent::PlanTo(Vec3 destination) {
  pathPending_ = false;
  bool partial = false;
  std::vector<NavCorner> corners;
  if (!system_ || !system_->Plan(poly_, position_, destination, corners, partial)) {
    hasPath_ = false;
    corners_.clear();
    next_ = 0;
    return false;
  }
  corners_ = std::move(corners);
  next_ = corners_.size() > 1 ? 1 : corners_.size();
  destination_ = corners_.back().position;
  hasPath_ = true;
  return true;
}

float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  float d = 0;
  Vec3 at = position_;
  for (size_t i = next_; i < corners_.size(); ++i) {
    d += Vec3::Distance(at, corners_[i].position);
    at = corners_[i].position;
  }
  return d;
}

Vec3 NavAgent::steeringTarget() const { return next_ < corners_.size() ? corners_[next_].position : position_; }

bool NavAgent::Warp(Vec3 position) {
  if (!system_ || !Place(position)) return false;
  onLink_ = false;
  link_ = {};
  velocity_ = {};
  if (hasDestination_) PlanTo(destination_);
  return true;
}

void NavAgent::ClearPath() {
  hasPath_ = false;
  pathPending_ = false;
  hasDestination_ = false;
  corners_.clear();
  next_ = 0;
}

void NavAgent::FinishLink() {
  if (!isActiveAndEnabled() || !system_ || !onLink_) return;
  onLink_ = false;
  size_t end = next_;  // the corner where the link lands
  Vec3 onMesh = link_.end;
  uint64_t poly = end < corners_.size() ? corners_[end].poly : 0;
  if (!poly || !system_->ValidPoly(poly)) poly = system_->NearestPoly(link_.end, kPlaceExtents, &onMesh);
  if (poly) {
    poly_ = poly;
    position_ = onMesh;
  }
  next_ = std::min(end + 1, corners_.size());
  link_ = {};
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
    // Something else moved the node: carry on from where it is now.
    if (!Place(transform().position() - Vec3::Up() * baseOffset)) return;
    if (hasDestination_) PlanTo(destination_);
  }
  if (pathPending_ && hasDestination_) PlanTo(destination_);

  Vec3 desired;
  bool walking = hasPath_ && !stopped_ && next_ < corners_.size();
  Vec3 toCorner;
  float cornerDistance = 0;
  if (walking) {
    const NavCorner& c = corners_[next_];
    toCorner = c.position - position_;
    toCorner.y = 0;
    cornerDistance = toCorner.Magnitude();
    bool lastLeg = next_ + 1 == corners_.size();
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
  if (step.SqrMagnitude() > 0) {
    Vec3 moved;
    if (uint64_t poly = system_->MoveAlongSurface(poly_, position_, position_ + step, moved)) {
      poly_ = poly;
      position_ = moved;
    }
  }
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
