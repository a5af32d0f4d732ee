#pragma once
// Typed reads of the dotted keys that the platform stand-ins take from the device profile
// ("ads.fill = 1", "attribution.init_code = 0", ...). An absent key leaves the value as it is; a value
// that does not parse is logged as an error naming the key, and the value is left as it is too.
#include <string>

#include "engine/Device.h"

namespace engine::profile_values {

/// "1" or "0".
void ReadFlag(const DeviceProfile& p, const std::string& key, bool& out);
/// A number of seconds from 0 to 1e6.
void ReadSeconds(const DeviceProfile& p, const std::string& key, double& out);
/// A whole number.
void ReadInt(const DeviceProfile& p, const std::string& key, int& out);

}  // namespace engine::profile_values
