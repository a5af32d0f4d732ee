#pragma once
// Small builders the content files share: child nodes placed in their parent or in the world, panels
// that start shown or hidden, labels, looping sounds and the health bar over a character.
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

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

/// A looping audio source on `node` that waits to be played, with a placeholder clip of `seconds`.
inline engine::AudioSource* LoopingSound(engine::Node& node, std::string clip, float seconds) {
  auto* source = node.AddComponent<engine::AudioSource>();
  source->playOnEnable = false;
  source->loop = true;
  source->clip = engine::AudioClip::Make(std::move(clip), seconds);
  return source;
}

/// The parts of a health bar that its owner shows and fills.
struct HealthBarParts {
  engine::Node* frame;
  engine::Image* fill;
};

/// A world-space health bar `height` metres above `root`: a dark frame with a red horizontal fill.
inline HealthBarParts WorldHealthBar(engine::Node& root, float height) {
  engine::Node* canvasNode = Child(root, "HealthBarCanvas", {0, height, 0});
  canvasNode->AddComponent<engine::UiCanvas>()->renderMode = engine::RenderMode::WorldSpace;
  canvasNode->AddComponent<engine::UiRect>()->sizeDelta = {100, 12};
  engine::Node* bg = Child(*canvasNode, "HealthBarBg");
  bg->AddComponent<engine::UiRect>()->sizeDelta = {100, 12};
  bg->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.6f};
  engine::Node* fillNode = Child(*bg, "Fill");
  fillNode->AddComponent<engine::UiRect>()->sizeDelta = {96, 8};
  auto* fill = fillNode->AddComponent<engine::Image>();
  fill->color = engine::Color{0.85f, 0.1f, 0.1f, 1};
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  return {bg, fill};
}

}  // namespace content
