#include "engine/ui/UiGroup.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"

namespace engine {
namespace {

// Visits the enabled groups from the node upward, stopping after one that ignores its parents.
// `visit` returns false to stop early.
template <typename F>
void ForEachGroup(const Node& node, F&& visit) {
  std::vector<UiGroup*> groups;
  for (const Node* n = &node; n; n = n->parent()) {
    groups.clear();
    n->GetComponents(groups);
    bool stop = false;
    for (UiGroup* g : groups) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float UiGroup::EffectiveAlpha(const Node& node) {
  float a = 1;
  ForEachGroup(node, [&](UiGroup& g) {
    a *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return a;
}

bool UiGroup::AllowsInteraction(const Node& node) {
  bool allowed = true;
  ForEachGroup(node, [&](UiGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool UiGroup::BlocksRaycasts(const Node& node) {
  bool blocks = true;
  ForEachGroup(node, [&](UiGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

}  // namespace engine
