/*
 * Parses the warning times once, in the constructor, into a sorted list that PreFrame consumes
 * from the front as unscaled time passes.
 */
#include "engine/platform/MemoryWarnings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/platform/ProfileValues.h"

namespace engine {

MemoryWarnings::MemoryWarnings(Engine& host) : host_(host) {
  const DeviceProfile& p = Device::Profile();
  const std::string times = p.Value("memory.low_warning_at");
  std::string_view rest = times;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    double at = 0;
    auto res = std::from_chars(item.data(), item.data() + item.size(), at);
    if (item.empty() || res.ec != std::errc() || res.ptr != item.data() + item.size() || !(at >= 0)) {
      // One bad item discards the whole list, including times already read: "30, x" gives no
      // warnings at all.
      Log::Error("Device setting memory.low_warning_at needs seconds separated by commas, got '", times, "'");
      due_.clear();
      break;
    }
    due_.push_back(at);
  }
  std::sort(due_.begin(), due_.end());
  int reservedMB = -1;
  profile_values::ReadInt(p, "memory.reserved_mb", reservedMB);
  // Multiplied in 64 bits because 2850 MB is 2988441600 bytes, more than a signed 32-bit int
  // holds. The initial -1 means unset, while a setting of 0 is still applied.
  if (reservedMB >= 0) Device::SetMemoryUse(int64_t{reservedMB} * 1048576, -1);
}

void MemoryWarnings::PreFrame() {
  const double now = host_.clock().unscaledTime;
  // A long frame raises all it passed: with 30 and 75 listed, a jump from 20 to 80 raises two
  // warnings.
  while (!due_.empty() && due_.front() <= now) {
    due_.erase(due_.begin());
    Device::RaiseLowMemory();
  }
}

}  // namespace engine
