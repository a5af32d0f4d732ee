/*
 * Decides whether a click may land and then carries it out. CanClick stops at the first obstacle
 * it meets, and Click goes on to the derived control's Press only when there is none.
 */
#include "engine/ui/Selectable.h"

#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiGroup.h"

namespace engine {

std::string_view ToText(ClickResult result) {
  switch (result) {
    case ClickResult::Clicked: return "clicked";
    case ClickResult::NotFound: return "no such node";
    case ClickResult::NotAControl: return "the node has no control to touch";
    case ClickResult::Inactive: return "the node is inactive";
    case ClickResult::Disabled: return "the control is disabled";
    case ClickResult::NotInteractable: return "the control is not interactable";
    case ClickResult::Hidden: return "the control is hidden or lets touches through";
    case ClickResult::NotPressed: return "the control is not pressed";
  }
  return "?";
}

bool Selectable::IsInteractable() const { return interactable && UiGroup::AllowsInteraction(node()); }

ClickResult Selectable::CanClick() const {
  // The order of the tests picks the reason reported: a disabled control on an inactive node gives
  // Inactive, not Disabled.
  if (!node().activeInHierarchy()) return ClickResult::Inactive;
  if (!isActiveAndEnabled()) return ClickResult::Disabled;
  if (!IsInteractable()) return ClickResult::NotInteractable;
  if (!Ui::Reachable(node())) return ClickResult::Hidden;
  return ClickResult::Clicked;
}

ClickResult Selectable::Click() {
  ClickResult why = CanClick();
  if (why != ClickResult::Clicked) return why;
  // The selection is set before Press so that listeners already find this node selected, and
  // because node() may be gone afterwards.
  if (EventSystem* events = EventSystem::current()) events->SetSelected(&node());
  Press();  // may destroy this control: nothing of it is touched afterwards
  return ClickResult::Clicked;
}

}  // namespace engine
