#pragma once
// The timed chest of the main menu: a random 500 to 1000 gold. The first chest is offered on the first
// visit to the menu; afterwards the chest fills `nextRewardTime` seconds after the last claim, showing a
// count-down until then, and opens its dialog by itself when it is ready. The last claim's time is
// kept in the player record (`lastChestOpened`, 100 ns ticks of the device's local clock).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class Animation;
class Button;
class Label;
}  // namespace engine

class RewardManager : public engine::Component {
  ENGINE_COMPONENT(RewardManager)
 public:
  /// Gold of a chest: a whole number from kMinGold to kMaxGold, both included.
  static constexpr int32_t kMinGold = 500;
  static constexpr int32_t kMaxGold = 1000;
  /// Seconds from the dialog opening to its button showing.
  static constexpr float kOkButtonDelay = 2.0f;

  /// The menu's chest; set on its first frame.
  static inline engine::Ref<RewardManager> instance;

  engine::Ref<engine::Button> rewardButton;  ///< the chest; interactable exactly when a chest is ready
  engine::Ref<engine::Node> sparkleParticle;
  engine::Ref<engine::Node> confettiParticle;
  engine::Ref<engine::Animation> chestAnim;
  engine::Ref<engine::Label> rewardTimer;
  engine::Ref<engine::Node> rewardDialog;
  engine::Ref<engine::Label> rewardGoldText;
  engine::Ref<engine::Node> rewardDialogOkButton;
  float nextRewardTime = 14400;  ///< seconds from one claim to the next chest
  int32_t RewardAmount = 0;      ///< gold of the open dialog

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `instance`; offers the first chest of a fresh record.
  void OnFirstFrame() override;
  /// The count-down, while the chest is not ready.
  void OnFrame() override;

  /// Opens the dialog with a new amount; its button shows kOkButtonDelay seconds later.
  void RewardButtonClick();
  /// Shows the dialog's button.
  void ShowRewardOkButton();
  /// The dialog's button: pays the amount once, stores the claim's time and restarts the count-down.
  void RewardDialogOkButton();

  /// The count-down text for `left` seconds ("0h 58m 20s ").
  static std::string TimerText(float left);

 private:
  void SetReady(bool ready);
  bool dialogOpen_ = false;
};
