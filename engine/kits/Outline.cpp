/*
 * Counts drawn outlines by scanning the loaded components on each call; no running tally is kept.
 */
#include "engine/kits/Outline.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

int Outline::ShownCount() {
  auto all = FindAllOfType<Outline>();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Outline* o) { return o->shown(); }));
}

}  // namespace engine
