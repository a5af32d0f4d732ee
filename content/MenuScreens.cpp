// The menu scene's screens built after its skeleton, and the small builders their content files share.
#include "content/MenuScreens.h"
#include "content/MenuParts.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "menus/PlayButtonClickScript.h"

namespace content {

void BuildMenuScreens(engine::Scene& scene, MainMenuManager& menu) {
  BuildSelectionScreens(scene, menu);
  BuildGunPopup(scene, menu);
  BuildArmory(scene, menu);
  BuildSettings(scene, menu);
}

namespace menu_parts {

// The shared menu builders; a menu-screen button also plays the click sound.
engine::Node* Element(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec2 position,
                      bool active) {
  return menu::Element(parent, name, size, position, active);
}

engine::Label* Label(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 size) {
  return menu::Text(parent, name, text, size);
}

engine::Button* Button(engine::Node* parent, const std::string& name, engine::Node* target, const std::string& method,
                       engine::MethodArg arg, engine::Vec2 size) {
  engine::Button* button = menu::ButtonTo(parent, name, target, method, std::move(arg), size);
  button->node().AddComponent<PlayButtonClickScript>();
  return button;
}

engine::SpriteRef Picture(const std::string& name, float w, float h) { return menu::Picture(name, w, h); }

engine::Node* Find(engine::Scene& scene, const std::string& path) {
  engine::Node* n = scene.Find(path);
  if (!n) engine::Log::Error("menu content: the scene has no ", path);
  return n;
}

}  // namespace menu_parts
}  // namespace content
