#pragma once
// The win reward panel of the gameplay scenes, shown after every won level before the level-end menu.
// It works through a fixed list of item rewards (a gun or an outfit top), one at a time: each win adds
// one to the current reward's count and fills its picture a step further; the win that reaches the
// reward's target offers the item for a rewarded video, once. Whether the offer is taken, refused or
// left, the next win counts toward the next reward. The panel closes by itself while there is no
// offer; closing it opens the level-end menu through the HUD. The counts live in the preference
// store ("GOREWARD" + tab name + item id, and "IsClaimed" + the same once the offer was made).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "menus/ArmoryTabs.h"

namespace engine {
class AudioSource;
class Image;
class Label;
}  // namespace engine
struct PlayerItemData;

/// One item reward of the panel's list.
struct ZRGORewardDetails {
  ARMORY_TABS rewardType = ARMORY_TABS::WEAPON;  ///< WEAPON: a gun; any other value: an outfit top
  int32_t rewardId = 0;                          ///< index in the record's gun list or top list
  engine::SpriteRef rewardSprite;                ///< the item's picture
  int32_t targetCount = 1;                       ///< wins that earn the item
};

class ZRGORewardManager : public engine::Component {
  ENGINE_COMPONENT(ZRGORewardManager)
 public:
  static constexpr const char* GOREWARD = "GOREWARD";
  static constexpr const char* IsClaimed = "IsClaimed";
  /// Seconds the panel stays after its fill before closing by itself.
  static constexpr float kCloseAfterFill = 1.0f;

  std::vector<ZRGORewardDetails> rewardDetails;   ///< in the order they are worked through
  engine::Ref<engine::Image> rewardImageBg, rewardImageFG;      ///< picture pair of a gun reward
  engine::Ref<engine::Image> rewardImageBgCh, rewardImageFGCh;  ///< picture pair of an outfit reward
  engine::Ref<engine::Label> percentText;          ///< progress in percent
  engine::Ref<engine::Node> claimObject;           ///< the offer
  float fillBarAnimTime = 1;                       ///< seconds of the fill
  engine::Ref<engine::AudioSource> fillBarAudio;   ///< plays while the picture fills
  std::vector<PlayerItemData>* tabItemDataList = nullptr;  ///< record list a claimed item is selected in

  static void RegisterMethods(engine::MethodTable& m);

  /// Time scale 1; picks the first reward not yet offered and counts this win toward it; then the
  /// level's "WaveReward" event.
  void OnEnable() override;
  /// Closes the panel and opens the level-end menu.
  void OnLoseIt();
  /// The offer's claim: a rewarded video, or the no-video popup when none is ready.
  void OnClaim();
  /// Grants the item when the video was watched; closes the panel either way.
  void OnClaimSuccess(bool isSuccess);
  /// Makes entry `currentItem` the only selected one of `tabItemDataList`.
  void SelectItem(int currentItem);

  /// The reward this win counted toward; nullptr when every reward has been offered.
  const ZRGORewardDetails* currentRewardDetails() const;
  /// The preference keys of `reward`: "GOREWARD" or "IsClaimed" + tab name + item id.
  static std::string Key(const char* prefix, const ZRGORewardDetails& reward);

 private:
  void ShowPicture(const ZRGORewardDetails& reward, int32_t progress);
  void Grant(const ZRGORewardDetails& reward);

  int current_ = -1;  // index in rewardDetails
};
