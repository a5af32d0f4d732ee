#pragma once
// The ads layer's reachability probe. `CheckInternetAvailablity()` runs an HTTP GET of the probe page
// with a time-out; the request runs off the main thread and its answer comes back through the
// main-thread dispatcher. The page's address and the time-out are device settings:
//
//   internet_check.url = http://127.0.0.1:8080/    no default: without an address the probe answers
//                                                  "no connection" at the start of the next frame
//   internet_check.timeout_seconds = 6             over `maxInternetCheckTimer`
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class MediationInitialization;

class InternetCheck : public engine::Component {
  ENGINE_COMPONENT(InternetCheck)
 public:
  static constexpr const char* kUrlSetting = "internet_check.url";
  static constexpr const char* kTimeoutSetting = "internet_check.timeout_seconds";

  static inline engine::Ref<InternetCheck> Instance;

  int32_t maxInternetCheckTimer = 6;  ///< seconds before the probe gives up
  bool isInternetAvailable = false;
  bool initializeMediation = false;
  bool initializeAdController = false;
  engine::Ref<MediationInitialization> mediationInitialization;
  bool probeOnStart = false;  ///< run the probe on the first frame (scene value)

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  /// Runs the probe.
  void CheckInternetAvailablity();
  /// True when the device reports any reachability (which also sets `isInternetAvailable`).
  bool isInternetReachable();

  /// The probe's address (device setting; empty when none).
  static std::string ProbeUrl();
  /// The probe's time-out in seconds: the device setting, else `maxInternetCheckTimer`.
  double ProbeTimeoutSeconds() const;

 private:
  engine::Routine Probe();
};
