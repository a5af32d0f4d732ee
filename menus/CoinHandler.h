#pragma once
// A gold display with coin effects: on a grant it adds the gold to the record, plays the plain or the
// threefold coin effect and then counts its label from the old gold to the new.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class NoIncreamentor;

class CoinHandler : public engine::Component {
  ENGINE_COMPONENT(CoinHandler)
 public:
  /// The display; set when one is created.
  static inline engine::Ref<CoinHandler> instance;

  engine::Ref<engine::Label> totalGoldText;     ///< the gold label
  engine::Ref<NoIncreamentor> noIncreamentor;   ///< the label's counter
  engine::Ref<engine::Node> coin1xAnimation;    ///< effect of a plain grant
  engine::Ref<engine::Node> coin3xAnimation;    ///< effect of a threefold grant
  int32_t initailGold = 0;                      ///< the gold before the last grant

  /// Becomes `instance`; the label shows the record's gold.
  void OnCreate() override;

  /// Adds `addGold` to the record's gold (the caller saves), shows the coin effect (after 0.5 s for a
  /// threefold grant), and 2 s later counts the label from the old gold to the new.
  void OnGoldAddition(int32_t addGold, bool is3X);

 private:
  engine::Routine GoldAddition(int32_t addGold, bool is3X);
};
