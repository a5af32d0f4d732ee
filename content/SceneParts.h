#pragma once
// Small builders the content files share: child nodes placed in their parent or in the world, panels
// that start shown or hidden, and labels.
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Label.h"

namespace content {

/// A child of `parent` at `localPosition` (metres, in the parent's frame).
inline engine::Node* Child(engine::Node& parent, std::string name, engine::Vec3 localPosition = {}) {
  engine::Node* n = parent.scene()->CreateNode(std::move(name), &parent);
  n->transform.SetLocalPosition(localPosition);
  return n;
}

/// A child of `parent` placed at a world pose.
inline engine::Node* Point(engine::Node& parent, std::string name, engine::Vec3 position,
                           engine::Quat rotation = engine::Quat::Identity()) {
  engine::Node* n = parent.scene()->CreateNode(std::move(name), &parent);
  n->transform.SetPositionAndRotation(position, rotation);
  return n;
}

/// A child of `parent` that starts shown or hidden (an interface panel, a popup, an overlay).
inline engine::Node* Panel(engine::Node& parent, std::string name, bool shown = false) {
  engine::Node* n = parent.scene()->CreateNode(std::move(name), &parent);
  n->SetActive(shown);
  return n;
}

/// A child of `parent` carrying a label with `text`.
inline engine::Label* Text(engine::Node& parent, std::string name, std::string text = {}) {
  auto* label = parent.scene()->CreateNode(std::move(name), &parent)->AddComponent<engine::Label>();
  label->text = std::move(text);
  return label;
}

}  // namespace content
