#pragma once
// The ads layer's mediation holder: persistent; its start only logs (the live ads go through the ads
// facade).
#include "engine/Component.h"
#include "engine/Object.h"

class NetworkAdListener;

class MediationInitialization : public engine::Component {
  ENGINE_COMPONENT(MediationInitialization)
 public:
  static inline engine::Ref<MediationInitialization> Instance;

  engine::Ref<NetworkAdListener> adListener;
  bool shouldInitializeMediation = true;
  bool isMediationInitialized = false;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// Logs that the mediation starts.
  void InitializeMediation();
};
