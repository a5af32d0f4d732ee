/*
 * Publishes the holder as Instance, keeps its node across scene loads and makes the start callable
 * by name; starting changes no state.
 */
#include "services/MediationInitialization.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void MediationInitialization::RegisterMethods(engine::MethodTable& m) {
  m.Add("InitializeMediation", &MediationInitialization::InitializeMediation);
}

void MediationInitialization::OnCreate() {
  Instance = this;
  engine::KeepAcrossScenes(&node());
}

void MediationInitialization::InitializeMediation() { engine::Log::Info("Initializing the ads mediation"); }
