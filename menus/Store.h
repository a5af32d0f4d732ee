#pragma once
// The store tab of the main menu, with its free gold for a rewarded video: a watched video opens the
// congratulation popup, which pays the gold.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}  // namespace engine

class Store : public engine::Component {
  ENGINE_COMPONENT(Store)
 public:
  /// Local z of the tab's picture while another menu than the main menu is on screen.
  static constexpr float kBehindZ = -1500;

  static inline engine::Ref<Store> instance;

  engine::Ref<engine::Image> tabImage;
  std::vector<engine::SpriteRef> imageSprites;  ///< 0 while the tab shows, 1 while hidden

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// The tab picture selected (behind, while another menu is on screen); "StoreTab".
  void OnEnable() override;
  void OnDisable() override;

  /// Free gold: a rewarded video (the no-video object when none is ready).
  void OnFreeGold();
  /// End of the video: a watched one opens the congratulation popup.
  void OnRewardSuccess(bool isSuccess);
  /// Prices come from the store's scene values; nothing to do.
  void SetPricing() {}
};
