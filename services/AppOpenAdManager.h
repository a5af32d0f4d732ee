#pragma once
// The ads layer's app-open ad holder: its expiry settings only (the app-open ad goes through the ads
// facade).
#include <chrono>

#include "engine/Component.h"
#include "engine/DateTime.h"

class AppOpenAdManager : public engine::Component {
  ENGINE_COMPONENT(AppOpenAdManager)
 public:
  /// How long a loaded app-open ad stays usable.
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
  engine::DateTime appOpenExpireTime{};
};
