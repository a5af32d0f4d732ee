/*
 * Makes one draw on the first frame and sets the skybox and both effect nodes to match; a node
 * that is not set is skipped.
 */
#include "core/WeatherEffcetManager.h"

#include "engine/Random.h"
#include "engine/rendering/GraphicsSystem.h"

namespace {
void Show(const engine::Ref<engine::Node>& object, bool shown) {
  if (engine::Node* n = object.Get()) n->SetActive(shown);
}
}  // namespace

void WeatherEffcetManager::OnFirstFrame() {
  const int r = engine::Random::Int(0, 20);
  if (!isRainMode && r <= 14) {
    engine::RenderSettings::SetSkybox(clearDaySkyBox);
    Show(clearDayEffect, true);
    Show(rainEffect, false);
  } else {
    engine::RenderSettings::SetSkybox(rainyDaySkyBox);
    Show(clearDayEffect, false);
    Show(rainEffect, true);
    // Set for rain only; a clear day keeps the ambient light it finds.
    engine::RenderSettings::SetAmbientLight({0.3088235f, 0.2997405f, 0.2997405f, 1});
  }
}
