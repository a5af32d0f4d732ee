#include "content/Content.h"

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace content {

void RegisterContent() {
  engine::SceneRegistry::Register(kStartupScene, [](engine::Scene& scene) { scene.CreateNode("Splash"); });
  engine::SceneRegistry::SetBuildOrder({kStartupScene});
}

}  // namespace content
