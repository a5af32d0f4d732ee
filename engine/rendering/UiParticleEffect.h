#pragma once
// UiParticleEffect: a burst of interface particles (coins, sparks) that spread from the node and fly
// to a target node, arriving one after another within `duration`; when the last one lands the
// completion callback runs. Positions are world positions of the interface's transforms.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class UiParticleEffect : public Component {
  ENGINE_COMPONENT(UiParticleEffect)
 public:
  Ref<Node> target;            ///< where the particles fly
  int count = 10;              ///< particles per play
  float duration = 1;          ///< seconds from the start until the last particle lands
  float stagger = 0.5f;        ///< 0: all land together at the end; 1: landings spread over the whole duration
  float spread = 50;           ///< radius of the starting ring (world units of the interface)
  bool playOnEnable = true;
  bool unscaledTime = true;    ///< interface effects run on real time (menus pause the game clock)
  std::function<void()> onComplete;       ///< after the last particle lands
  std::function<void(int)> onParticleArrived;  ///< each landing, with the particle's index

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  int arrivedCount() const { return arrived_; }
  /// Current positions of the particles still flying (world).
  std::vector<Vec3> ParticlePositions() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  static void RegisterMethods(MethodTable& m);

 private:
  float ArrivalTime(int index) const;
  Vec3 TargetPosition() const;
  Vec3 StartOf(int index) const;

  bool playing_ = false;
  double elapsed_ = 0;
  int arrived_ = 0;
  Vec3 origin_;
  Vec3 lastTarget_;
};

}  // namespace engine
