/*
 * Watches memory in two ways that share one measurement and one cleanup: a routine that polls for
 * as long as it runs, and a listener for the system's warnings. Both compare the estimate with the
 * same threshold, but only the warning path counts its calls and can leave the level.
 */
#include "core/ZRLowMemoryHandler.h"

#include <exception>
#include <string>

#include "core/AnalyticsEvents.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/rendering/QualitySettings.h"

namespace {
constexpr int64_t kBytesPerMB = 1048576;
}

void ZRLowMemoryHandler::OnFirstFrame() {
  // The callback holds a reference and tests it, so a warning that comes after the component is
  // gone does nothing.
  engine::Ref<ZRLowMemoryHandler> self(this);
  listener_ = engine::Device::AddLowMemoryListener([self] {
    if (self) self->OnLowMemory();
  });
  StartRoutine(Watch());
}

void ZRLowMemoryHandler::OnDisable() {
  if (listener_ != 0) engine::Device::RemoveLowMemoryListener(listener_);
  // 0 stands for no listener, so a second OnDisable removes nothing.
  listener_ = 0;
}

bool ZRLowMemoryHandler::Measure() {
  // If the query throws, `totalReservedMemory` keeps its earlier value.
  try {
    totalReservedMemory = engine::Device::ReservedMemoryBytes() / kBytesPerMB;
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("LOM.. measuring failed: ", e.what());
    return false;
  }
}

bool ZRLowMemoryHandler::IsMemoryIsLessThanThreshHold() {
  if (!Measure()) return false;  // an error while measuring counts as enough memory
  // Both figures are in MB: 3000 in total with 2850 reserved leaves 150, which is under the
  // default 200.
  const int64_t estimate = engine::Device::Profile().systemMemoryMB - totalReservedMemory;
  if (estimate >= LowMemoryThresholdMB) return false;
  engine::Log::Error("LOM.. ShouldExitToMainMenu");
  return true;
}

void ZRLowMemoryHandler::PerformCleanup() {
  engine::Assets::UnloadUnused();
  engine::Assets::CollectGarbage();
}

void ZRLowMemoryHandler::ExitToMainMenu() {
  if (engine::Node* overlay = loadingOverlay.Get()) overlay->SetActive(true);
  engine::Scenes::LoadAsync(kMenuScene);
}

bool ZRLowMemoryHandler::IsLowEndDevice() { return engine::Device::Profile().systemMemoryMB < 2048; }

engine::Routine ZRLowMemoryHandler::Watch() {
  for (;;) {
    co_await engine::Seconds(kWatchSeconds);
    // A failed measurement skips this round only; the loop goes on.
    if (!Measure()) continue;
    if (engine::Device::Profile().systemMemoryMB - totalReservedMemory < LowMemoryThresholdMB) {
      engine::Log::Error("LOM.. ShouldExitToMainMenu");
      PerformCleanup();
      engine::QualitySettings::SetQualityLevel(0, true);
    }
  }
}

void ZRLowMemoryHandler::OnLowMemory() {
  ++count;
  engine::Log::Error("LOM..", count);
  PerformCleanup();
  bool measure = true;
  // Both branches need memory to be under the threshold; otherwise a warning ends with the cleanup
  // and the report.
  if (count <= 1 && IsMemoryIsLessThanThreshHold()) {
    engine::QualitySettings::SetQualityLevel(0, true);
  } else if (IsMemoryIsLessThanThreshHold()) {
    engine::Log::Error("LOM.. ShouldExitToMainMenu");
    try {
      ExitToMainMenu();
    } catch (...) {
      // A scene without a HUD cannot show its overlay: the warning is still reported.
    }
    measure = false;
  }
  if (measure) Measure();
  AnalyticsEvents::Send("LOM" + std::to_string(totalReservedMemory) + "MB");
}
