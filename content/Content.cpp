/*
 * Collects builders that static registrars queue before main, then hands them to the engine's
 * scene and asset registries when RegisterContent runs.
 */
#include "content/Content.h"

#include "engine/Assets.h"
#include "engine/Scene.h"

namespace content {

const std::vector<std::string>& BuildOrder() {
  // Start-up first; then the menu, the campaign environments, the hunting and survival scenes and the
  // island-building scene.
  static const std::vector<std::string> order{
      kStartupScene, "UIScene",   "Desert01",       "BeachSide", "City",   "OilExtraction",
      "HuntingEnv_Green", "DeadLand", "DeadLandNight", "Island",    "IslandNight", "UnderWater",
      "Survival",    "Island_Env",
  };
  return order;
}

Registered& Registry() {
  // Built on first use, so registrars in other source files can add to it whatever order static
  // initialisation takes.
  static Registered r;
  return r;
}

SceneBuilder::SceneBuilder(const char* name, std::function<void(engine::Scene&)> build) {
  Registry().scenes.emplace_back(name, std::move(build));
}

TemplateBuilder::TemplateBuilder(const char* key, std::function<void(engine::Node&)> build) {
  // The key is copied into a std::string, so a caller may pass a temporary's c_str(), as the enemy
  // templates do.
  Registry().templates.emplace_back(key, std::move(build));
}

void RegisterContent() {
  // Empty placeholders go in first; a real builder registered below under the same name must come
  // later to take over.
  for (const auto& name : BuildOrder()) {
    engine::SceneRegistry::Register(name, [name](engine::Scene& scene) { scene.CreateNode(name); });
  }
  for (const auto& [name, build] : Registry().scenes) engine::SceneRegistry::Register(name, build);
  for (const auto& [key, build] : Registry().templates) engine::Assets::RegisterTemplate(key, build);
  engine::SceneRegistry::SetBuildOrder(BuildOrder());
}

}  // namespace content
