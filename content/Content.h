#pragma once
// The game's assets: scenes by name in build order, and the templates they copy.
//
// Each content file registers its own builders with a static registrar, so adding a scene or a
// template never means editing a shared list:
//
//   static const content::SceneBuilder desert{"Desert01", &BuildDesert};
//   static const content::TemplateBuilder rifleman{"EnemyRifleman", &BuildRifleman};
//
// (ombrelux_content is an object library, so these registrars are always linked.)
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace content {

/// The scene at build index 0: the start-up splash.
inline constexpr const char* kStartupScene = "Splash";

/// Every scene of the game in build order.
const std::vector<std::string>& BuildOrder();

/// Registers every scene builder and the build order with the host's scene registry, and every
/// template builder with the host's template registry. A scene without a builder yet is an empty scene
/// of that name. Idempotent.
void RegisterContent();

/// Registers a scene builder at static-initialisation time.
struct SceneBuilder {
  SceneBuilder(const char* name, std::function<void(engine::Scene&)> build);
};

/// Registers a template builder (it fills the given root node) at static-initialisation time.
struct TemplateBuilder {
  TemplateBuilder(const char* key, std::function<void(engine::Node&)> build);
};

/// The builders registered so far (for RegisterContent and the template registry).
struct Registered {
  std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> scenes;
  std::vector<std::pair<std::string, std::function<void(engine::Node&)>>> templates;
};
Registered& Registry();

}  // namespace content
