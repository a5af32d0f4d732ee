#pragma once
// The game's assets: scenes by name in build order, and the templates they copy.

namespace content {

/// Registers every scene builder and the build order with the host's scene registry. Idempotent.
void RegisterContent();

/// The scene at build index 0: the start-up splash.
inline constexpr const char* kStartupScene = "Splash";

}  // namespace content
