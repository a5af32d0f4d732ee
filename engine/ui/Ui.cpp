/*
 * Looks up interface nodes by path across the loaded scenes and acts on the control found there.
 * The three actions by path share one helper, which finds the node, fetches the component and logs
 * a result other than Clicked. Screen size and lookup both go through the current engine and have
 * an answer ready for when none is running.
 */
#include "engine/ui/Ui.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

bool EndsWithPath(const Node& node, std::string_view path) {
  // Compare name by name from the end, so "Panel/Play" matches ".../Panel/Play" but not ".../MyPanel/Play".
  const Node* n = &node;
  // For "Panel/Play" the node must be named "Play" and its parent "Panel"; the path is then empty
  // and the match holds. A leading slash changes nothing, since "/Play" also leaves an empty path
  // after "Play".
  while (!path.empty()) {
    if (!n) return false;
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (n->name != last) return false;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    n = n->parent();
  }
  return true;
}

void CollectEndingWith(Node& node, std::string_view path, std::vector<Node*>& out) {
  if (EndsWithPath(node, path)) out.push_back(&node);
  // A node is added before its children, so matches come out in tree order, which decides the one
  // FindByPath returns.
  for (size_t i = 0; i < node.childCount(); ++i) CollectEndingWith(*node.child(i), path, out);
}

}  // namespace

// The interface lays out on the same screen the cameras project to.
Vec2 Ui::screenSize() {
  if (!Engine::TryCurrent()) return Vec2{1920, 1080};
  return Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Ui::SetScreenSize(Vec2 pixels) {
  if (!Engine::TryCurrent()) return;
  // The casts drop fractions: 1280.9 becomes 1280.
  Screen::SetResolution(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

Node* Ui::FindByPath(std::string_view path) {
  Engine* host = Engine::TryCurrent();
  if (!host || path.empty()) return nullptr;
  std::vector<Scene*> scenes = host->LoadedScenes();
  for (Scene* s : scenes) {
    // Each scene is tried for a full path before the search by ending starts, so a mere ending in
    // the first scene cannot hide a full path in the second.
    if (Node* n = s->Find(path)) return n;
  }
  std::vector<Node*> found;
  for (Scene* s : scenes) {
    for (size_t i = 0; i < s->rootCount(); ++i) CollectEndingWith(*s->root(i), path, found);
  }
  for (Node* n : found) {
    if (n->activeInHierarchy()) return n;
  }
  // An inactive match is still returned, so the caller can tell it from a path that matches
  // nothing.
  return found.empty() ? nullptr : found.front();
}

namespace {

// Runs `act` on the control of type C at `path`; what did not land is logged as "`what` on PATH ignored: why".
template <typename C, typename F>
ClickResult ActOnControl(std::string_view path, const char* what, F&& act) {
  ClickResult result = ClickResult::NotFound;
  if (Node* node = Ui::FindByPath(path)) {
    auto* control = node->GetComponent<C>();
    // NotFound stays only when there is no node; a node without a C gives NotAControl.
    result = control ? act(*control) : ClickResult::NotAControl;
  }
  if (result != ClickResult::Clicked) Log::Warning(what, " on ", path, " ignored: ", ToText(result));
  return result;
}

}  // namespace

ClickResult Ui::ClickByPath(std::string_view path) {
  return ActOnControl<Selectable>(path, "Click", [](Selectable& c) { return c.Click(); });
}

ClickResult Ui::PointerDownByPath(std::string_view path) {
  return ActOnControl<PointerTrigger>(path, "Touch", [](PointerTrigger& c) { return c.PointerDown(); });
}

ClickResult Ui::PointerUpByPath(std::string_view path) {
  return ActOnControl<PointerTrigger>(path, "Lift", [](PointerTrigger& c) { return c.PointerUp(); });
}

bool Ui::Reachable(const Node& node) {
  std::vector<UiCanvas*> canvases;
  for (const Node* n = &node; n; n = n->parent()) {
    canvases.clear();
    n->GetComponents(canvases);
    for (UiCanvas* c : canvases) {
      if (!c->enabled()) return false;
    }
  }
  // The canvas walk above goes all the way to the root, while this group check ends at an enabled
  // group with ignoreParentGroups.
  return UiGroup::BlocksRaycasts(node);
}

}  // namespace engine
