#pragma once
// A contact between two solid colliders, as handed to OnContactBegin. Valid only during the call: it
// holds plain pointers, so keep Ref<> handles when something must outlive the callback.
#include "engine/Math.h"

namespace engine {

class Collider;
class RigidBody;
class Node;

struct Contact {
  Collider* thisCollider = nullptr;  ///< the receiver's collider
  Collider* collider = nullptr;      ///< the other collider
  RigidBody* rigidBody = nullptr;    ///< the other collider's rigid body, or nullptr
  Node* node = nullptr;              ///< the other side's transform: its rigid body's node when it has one
  Vec3 point;                        ///< first contact point, world metres
  Vec3 normal;                       ///< unit, pointing from the other collider toward this one
  Vec3 relativeVelocity;             ///< other's velocity minus this one's before the step, m/s
  Vec3 impulse;                      ///< total impulse the step applied to this side, N·s
  int pointCount = 0;                ///< contact points between the two colliders
};

}  // namespace engine
