/*
 * Reads an icon's map place and heading from its node's world transform when asked, and collects
 * the icons to draw by scanning the loaded components on each call, so no list is kept.
 */
#include "engine/kits/MinimapItem.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void MinimapItem::RegisterMethods(MethodTable& m) {
  m.Add("Hide", &MinimapItem::Hide);
  m.Add("Show", &MinimapItem::Show);
}

Vec2 MinimapItem::MapPosition() const { return transform().position().XZ(); }

float MinimapItem::MapRotation() const { return rotateWithObject ? transform().eulerAngles().y : 0.0f; }

std::vector<MinimapItem*> MinimapItem::Visible() {
  auto items = FindAllOfType<MinimapItem>();
  std::erase_if(items, [](MinimapItem* i) { return !i->visible(); });
  return items;
}

}  // namespace engine
