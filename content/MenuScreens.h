#pragma once
// The menu scene's selection screens, armory and settings, built into "UIScene" after its skeleton
// (menus, tab panels, popups) exists: the mode menu with its cards and the mode-loading overlay, the
// level selection with its pages, environment cards and unlock popups, the gun popup, the armory tab
// and the settings popup. Small builders the menu content files share come with it.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Label;
class Node;
class Scene;
}  // namespace engine
class MainMenuManager;

namespace content {

/// Fills the selection screens, the armory and the settings into the menu scene.
void BuildMenuScreens(engine::Scene& scene, MainMenuManager& menu);

/// The mode menu, the mode-loading overlay, the level selection with its environment cards, and the
/// environment unlock and out-of-cash popups.
void BuildSelectionScreens(engine::Scene& scene, MainMenuManager& menu);
/// The settings popup's content (popup "SETTING_MENU").
void BuildSettings(engine::Scene& scene, MainMenuManager& menu);
/// The armory tab (tab panel "ArmoryTab" and its tab-bar button "Armory").
void BuildArmory(engine::Scene& scene, MainMenuManager& menu);
/// The gun popup's content (popup "SECODORY_GUN_SELECTION").
void BuildGunPopup(engine::Scene& scene, MainMenuManager& menu);

namespace menu_parts {

/// An interface element: a child of `parent` with a rectangle of `size` at `position`.
engine::Node* Element(engine::Node* parent, const std::string& name, engine::Vec2 size,
                      engine::Vec2 position = {0, 0}, bool active = true);
/// A label child.
engine::Label* Label(engine::Node* parent, const std::string& name, const std::string& text,
                     engine::Vec2 size = {300, 60});
/// A button child bound to `method` of `target`, with the click sound.
engine::Button* Button(engine::Node* parent, const std::string& name, engine::Node* target, const std::string& method,
                       engine::MethodArg arg = {}, engine::Vec2 size = {200, 80});
/// A placeholder sprite.
engine::SpriteRef Picture(const std::string& name, float w = 128, float h = 128);
/// A node of the menu scene by path (logged when the scene lacks it).
engine::Node* Find(engine::Scene& scene, const std::string& path);

}  // namespace menu_parts
}  // namespace content
