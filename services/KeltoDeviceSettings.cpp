/*
 * Sorts the device by four tests, one of which is enough, and records a low-end result in a shared
 * flag that this code raises but never lowers.
 */
#include "services/KeltoDeviceSettings.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "core/AdConstants.h"

bool KeltoDeviceSettings::IsLowEndDevice() {
  const engine::DeviceProfile& d = engine::Device::Profile();
  // A device with 8192 MB of memory still counts as low-end at battery level 0.15.
  return d.operatingSystem.find("Android OS 8.1") != std::string::npos || d.systemMemoryMB < 1024 ||
         d.graphicsMemoryMB < 512 || d.batteryLevel < 0.2f;
}

void KeltoDeviceSettings::OnCreate() {
  if (!IsLowEndDevice()) return;
  AdConstants::isLowEndDevice = true;
  engine::Log::Info("---------its a Low End Device---------");
}
