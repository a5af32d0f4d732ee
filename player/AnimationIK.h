#pragma once
// Aim IK of a character: places the hands on the grip points of the held gun during the animator's IK
// pass, and turns the chest (or the head) toward an aim target after the frame's updates. Serves the
// player and the AI shooters.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Animator;
}

class AnimationIK : public engine::Component {
  ENGINE_COMPONENT(AnimationIK)
 public:
  /// Grip points of the held gun.
  struct IKPointsClass {
    engine::Ref<engine::Node> rightHand;  ///< right-hand grip
    engine::Ref<engine::Node> leftHand;   ///< left-hand grip
  };

  engine::Ref<engine::Animator> animator;  ///< the character's animator (taken from this node on the first frame)
  bool ikActive = false;                   ///< hands on the grip points
  bool ikSpineactive = false;              ///< chest turned toward `target`
  IKPointsClass IKPoints;                  ///< grip points of the gun in the hands
  engine::Ref<engine::Node> chestBone;     ///< humanoid chest bone (looked up on the first frame)
  engine::Ref<engine::Node> headBone;      ///< humanoid head bone (looked up on the first frame)
  engine::Ref<engine::Node> target;        ///< chest aim target
  engine::Ref<engine::Node> headTarget;    ///< head aim target
  engine::Vec3 offset;                     ///< Euler degrees applied to the chest after its aim, in its own frame
  engine::Vec3 headOffset;                 ///< Euler degrees for the head (kept for the scene; not applied)
  bool isHeadIK = false;                   ///< head aim while the chest aim is off

  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnIKPass(int layer) override;
  void OnDisable() override;

 private:
  void ReleaseHands();
};
