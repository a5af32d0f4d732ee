/*
 * Each reader writes the caller's variable only after the whole text has passed its check, so a
 * default set beforehand survives a missing, empty or bad setting.
 */
#include "engine/platform/ProfileValues.h"

#include <charconv>

#include "engine/Log.h"

namespace engine::profile_values {

void ReadFlag(const DeviceProfile& p, const std::string& key, bool& out) {
  const std::string text = p.Value(key);
  if (text.empty()) return;
  if (text == "1") out = true;
  else if (text == "0") out = false;
  else Log::Error("Device setting ", key, " needs 1 or 0, got '", text, "'");
}

void ReadSeconds(const DeviceProfile& p, const std::string& key, double& out) {
  const std::string text = p.Value(key);
  if (text.empty()) return;
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // The pointer test refuses trailing text: from_chars alone would take the 5 of "5s". The range
  // is a negated condition so that NaN fails it too.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !(v >= 0 && v <= 1e6)) {
    Log::Error("Device setting ", key, " needs a number of seconds from 0, got '", text, "'");
    return;
  }
  out = v;
}

void ReadInt(const DeviceProfile& p, const std::string& key, int& out) {
  const std::string text = p.Value(key);
  if (text.empty()) return;
  int v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12.5" stops at the point and is refused, and a number too big for int sets ec. Negative
  // numbers pass.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
    Log::Error("Device setting ", key, " needs a whole number, got '", text, "'");
    return;
  }
  out = v;
}

}  // namespace engine::profile_values
