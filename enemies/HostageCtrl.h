#pragma once
// A hostage held in a level: once the player reaches the final portal it runs to its destination and
// is gone 3 s later.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"

class HostageCtrl : public engine::Component {
  ENGINE_COMPONENT(HostageCtrl)
 public:
  /// Seconds from the release to the hostage being hidden.
  static constexpr float kHideDelay = 3.0f;

  engine::Ref<engine::NavAgent> navigationAgent;
  engine::Ref<engine::Node> Destination;

  static void RegisterMethods(engine::MethodTable& m);

  /// Leaves its holder (its parent) and takes its agent.
  void OnFirstFrame() override;
  void HostageRlease();
  void DisableHostage();
  bool released() const { return released_; }

 private:
  bool released_ = false;
};

/// The level's final portal: the player walking in releases its hostage and the portal goes.
class FinalPortalCtrl : public engine::Component {
  ENGINE_COMPONENT(FinalPortalCtrl)
 public:
  engine::Ref<HostageCtrl> Hostage;

  void OnTriggerBegin(engine::Collider& other) override;
};
