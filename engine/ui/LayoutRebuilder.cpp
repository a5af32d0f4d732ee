/*
 * Both kinds of request ignore the rectangle and add one to a counter in the current host's
 * UiSettings; without a host nothing is counted and the count reads 0.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

void Count() {
  if (Engine* host = Engine::TryCurrent()) ++host->System<UiSettings>().layoutRebuilds;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(UiRect*) { Count(); }
void LayoutRebuilder::MarkLayoutForRebuild(UiRect*) { Count(); }

int64_t LayoutRebuilder::rebuildCount() {
  Engine* host = Engine::TryCurrent();
  return host ? host->System<UiSettings>().layoutRebuilds : 0;
}

}  // namespace engine
