#pragma once
// Builders of the menu scene's interface, shared by the menu content files: a rectangle placed in its
// parent, a label, a button bound to a method by name, and a named placeholder picture.
#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

namespace content::menu {

/// A child rectangle of `parent` of `size` at `position`, shown or hidden.
inline engine::Node* Element(engine::Node* parent, const std::string& name, engine::Vec2 size,
                             engine::Vec2 position = {0, 0}, bool active = true) {
  engine::Node* n = parent->scene()->CreateNode(name, parent);
  auto& rect = engine::UiRect::Of(*n);
  rect.sizeDelta = size;
  rect.anchoredPosition = position;
  n->SetActive(active);
  return n;
}

/// A child label with `text`.
inline engine::Label* Text(engine::Node* parent, const std::string& name, const std::string& text,
                           engine::Vec2 size = {300, 60}) {
  auto* label = Element(parent, name, size)->AddComponent<engine::Label>();
  label->text = text;
  return label;
}

/// A child button that calls `method` (with `arg`) on `target`'s components.
inline engine::Button* ButtonTo(engine::Node* parent, const std::string& name, engine::Node* target,
                                const std::string& method, engine::MethodArg arg = {},
                                engine::Vec2 size = {200, 80}) {
  engine::Node* n = Element(parent, name, size);
  n->AddComponent<engine::Image>();
  auto* button = n->AddComponent<engine::Button>();
  button->AddBinding(target, method, std::move(arg));
  return button;
}

/// A named placeholder picture.
inline engine::SpriteRef Picture(const std::string& name, float w = 128, float h = 128) {
  return engine::Sprite::Make(name, w, h);
}

}  // namespace content::menu
