#pragma once
// Props of the first-person kit that shots and blasts damage: fruit that falls from its tree when hit
// and breakable objects that leave their broken copy behind.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

/// A fruit hanging still until a hit brings its hit points to 0: then its body falls.
class KitFallingFruit : public Component {
  ENGINE_COMPONENT(KitFallingFruit)
 public:
  float hitPoints = 1;

  void ApplyDamage(float amount);
  bool fallen() const { return fallen_; }

 private:
  bool fallen_ = false;
};

/// An object that breaks when its hit points reach 0: its broken copy (if set) takes its place and it
/// is removed, marks stuck in it released first.
class KitBreakable : public Component {
  ENGINE_COMPONENT(KitBreakable)
 public:
  float hitPoints = 10;
  Ref<Node> brokenTemplate;  ///< created in its place; none: it just goes

  void ApplyDamage(float amount);
  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace engine
