/*
 * Judges the connection in two ways: by the reachability the device reports, and by an HTTP
 * request that a routine waits for. The first frame uses the quick test to decide whether to start
 * the mediation, and the probe later overwrites isInternetAvailable with what the request showed.
 * Each finished probe also passes its result to the rate-menu flag and to analytics.
 */
#include "services/InternetCheck.h"

#include <memory>

#include "core/AdController.h"
#include "core/AdConstants.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ProfileValues.h"
#include "services/MediationInitialization.h"

void InternetCheck::RegisterMethods(engine::MethodTable& m) {
  m.Add(std::string(AdController::kProbeMethod), &InternetCheck::CheckInternetAvailablity);
}

void InternetCheck::OnCreate() {
  Instance = this;
  AdController::internetCheck = this;
  engine::Time::SetTimeScale(1);
}

void InternetCheck::OnFirstFrame() {
  engine::Time::SetTimeScale(1);
  // The reachability call stands first because it also sets isInternetAvailable, which must happen
  // even when initializeMediation is already true.
  if (isInternetReachable() && !initializeMediation) {
    if (MediationInitialization* mediation = mediationInitialization.Get()) {
      mediation->InitializeMediation();
    } else {
      engine::Log::Error("InternetCheck: no mediation holder set");
    }
    initializeMediation = true;
  }
  if (probeOnStart) CheckInternetAvailablity();
}

void InternetCheck::OnDestroy() {
  // Clears the slot only if it still holds this object, so a newer checker that took it over stays
  // registered.
  if (AdController::internetCheck.Get() == this) AdController::internetCheck.Reset();
}

bool InternetCheck::isInternetReachable() {
  // Returns without touching isInternetAvailable: this test can only raise the flag, and a failed
  // probe lowers it.
  if (engine::Device::Profile().reachability == engine::NetworkReachability::NotReachable) return false;
  isInternetAvailable = true;
  return true;
}

std::string InternetCheck::ProbeUrl() { return engine::Device::Profile().Value(kUrlSetting); }

double InternetCheck::ProbeTimeoutSeconds() const {
  double seconds = maxInternetCheckTimer;
  engine::profile_values::ReadSeconds(engine::Device::Profile(), kTimeoutSetting, seconds);
  return seconds;
}

void InternetCheck::CheckInternetAvailablity() { StartRoutine(Probe()); }

engine::Routine InternetCheck::Probe() {
  // The answer lands in shared state, so a probe whose object goes first leaves nothing dangling.
  struct Answer {
    // Tells "no answer yet" from "answered with a failure", which `ok` alone could not; the wait
    // loop ends on this flag.
    bool in = false;
    bool ok = false;
  };
  auto answer = std::make_shared<Answer>();
  engine::HttpClient::Current().Get(ProbeUrl(), ProbeTimeoutSeconds(), [answer](const engine::HttpResponse& r) {
    answer->in = true;
    answer->ok = r.ok();
  });
  while (!answer->in) co_await engine::NextFrame();

  if (!answer->ok) {
    engine::Log::Info("------No Internet------");
    isInternetAvailable = false;
    initializeAdController = true;
  } else {
    isInternetAvailable = true;
    engine::Log::Info("------Internet Available------");
    StopAllRoutines();  // this probe runs on to its end; any other stops
    initializeMediation = true;
  }
  // Both outcomes meet here, so a failed probe turns the rate menu off and sends "Net_False".
  AdConstants::shouldShowRateMenu = isInternetAvailable;
  engine::CustomEvents::Send("Ads_Analysis", {{engine::Device::Profile().appVersion,
                                               std::string("Net_") + (isInternetAvailable ? "True" : "False")}});
}
