#pragma once
// The base of the controls a person can click (buttons, toggles, sliders).
#include <string_view>

#include "engine/Component.h"

namespace engine {

/// What became of a click.
enum class ClickResult {
  Clicked,
  NotFound,         ///< no node at that path
  NotAControl,      ///< the node carries no clickable control
  Inactive,         ///< the node is not active in the tree
  Disabled,         ///< the control component is disabled
  NotInteractable,  ///< the control, or a group above it, is not interactable
  Hidden,           ///< a disabled canvas or a group that lets touches through is above it
  NotPressed,       ///< a finger lifts from a control it did not press
};

/// "clicked", "no such node", ...
std::string_view ToText(ClickResult result);

class Selectable : public Component {
 public:
  bool interactable = true;  ///< false: shows greyed out and ignores clicks

  /// Interactable, and no group on or above the node switches interaction off.
  bool IsInteractable() const;
  /// Why a person could not click this control now (Clicked when they could).
  ClickResult CanClick() const;
  /// Clicks as a person would: only when active, enabled, interactable and not hidden; makes the
  /// node the event system's selection, then runs the control's click.
  ClickResult Click();

 protected:
  /// What a click does (a button's listeners, a toggle's flip).
  virtual void Press() {}
};

}  // namespace engine
