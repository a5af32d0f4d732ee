/*
 * Plays won levels through a HUD and checks a panel that fills an item reward step by step before
 * the level-end menu appears. Each win adds one to a stored counter for the first reward not yet
 * offered. When the counter reaches that reward's target, an offer is shown and a stored flag
 * retires the reward, whatever the player answers. The player record changes only when a claim
 * succeeds. Tests seed the counters or flags in the key-value store to start near a chosen step,
 * then use Win() to reach the panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/platform/AdsKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "levels/LevelFixture.h"
#include "menus/ZRGORewardManager.h"

namespace {

// A HUD whose win reward panel works through a gun (target 3) and then an outfit top (target 2).
class WinRewardPanel : public testing_support::LevelTest {
 protected:
  WinRewardPanel() {
    hud = MakeHud([this](HudMenuManager& h) {
      h.noVideoPopup = Make("NoVideo", &h.node());
      h.noVideoPopup->SetActive(false);
      engine::Node* n = h.rewardMenu.Get();
      panel = n->AddComponent<ZRGORewardManager>();
      // Each entry holds a tab, an item id, a picture and the number of wins needed. Tab and id
      // together form the store keys, such as GOREWARDWEAPON2 and IsClaimedWEAPON2, and list order
      // decides which reward is worked on first.
      panel->rewardDetails = {{ARMORY_TABS::WEAPON, 2, engine::Sprite::Make("Gun2", 512, 256), 3},
                              {ARMORY_TABS::CHARACTER, 1, engine::Sprite::Make("Top1", 256, 512), 2}};
      const auto image = [&](const char* name) { return Make(name, n)->AddComponent<engine::Image>(); };
      // Guns and outfits have separate picture pairs, and the panel shows only the pair that fits
      // the current reward.
      panel->rewardImageBg = image("GunBack");
      panel->rewardImageFG = image("GunFill");
      panel->rewardImageBgCh = image("TopBack");
      panel->rewardImageFGCh = image("TopFill");
      panel->percentText = Make("Percent", n)->AddComponent<engine::Label>();
      panel->claimObject = Make("Offer", n);
      panel->claimObject->SetActive(false);
    });
    MakeFacade();
    Frames(1);
    // The record holds more guns, tops and bottoms than the holder template's defaults.
    PlayerDataSerializeable& r = PlayerDataController::Instance->playerData;
    // The new entries start locked and unselected. Each must land at the list index equal to its
    // id, because the tests look up gun 2 with at(2) and top 1 with at(1).
    r.gunsList->push_back({2, "Marksman", 1500, true, false});
    r.characterTopList->push_back({1, "Camo", 800, true, false});
    r.characterBottomList->push_back({1, "Trousers", 600, true, false});
  }

  // A won level ends: the HUD's end step shows the panel 1 s later.
  void Win(int level) {
    // Both result flags and the menu are put back first, so that a second win in the same test is
    // handled as a new one and MenuShown() cannot report the previous win's menu.
    MConstants::isGameOver = false;
    MConstants::isPlayerWin = false;
    MConstants::CurrentLevelNumber = level;
    hud->gameOverMenu->SetActive(false);
    hud->GameComplete();
    // Just past the 1 s delay, so the panel is open but its fill has barely begun.
    Seconds(1.05);
  }
  bool PanelShown() const { return hud->rewardMenu->activeSelf(); }
  bool MenuShown() const { return hud->gameOverMenu->activeSelf(); }
  bool OfferShown() const { return panel->claimObject->activeSelf(); }
  // A key that was never written reads as 0, which the tests use as "no progress".
  static int Store(const std::string& key) { return engine::KeyValueStore::Instance().GetInt(key); }
  PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }

  HudMenuManager* hud = nullptr;
  ZRGORewardManager* panel = nullptr;
};

TEST_F(WinRewardPanel, WinsFillTheRewardStepByStepAndTheWinReachingItsTargetOffersItOnce) {
  // One win of three is 33.3 percent and two are 66.7. The text drops the fraction, so it reads 33
  // and then 66, not 67.
  const struct {
    int percent;  // the picture after its fill
    bool offer;
  } wins[] = {{33, false}, {66, false}, {100, true}};
  for (size_t i = 0; i < std::size(wins); ++i) {
    SCOPED_TRACE(i + 1);
    Win(static_cast<int>(i) + 4);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(MenuShown()) << "the item reward comes before the level-end menu";
    EXPECT_EQ(panel->currentRewardDetails(), &panel->rewardDetails[0]);
    EXPECT_TRUE(panel->rewardImageBg->node().activeSelf());
    EXPECT_FALSE(panel->rewardImageBgCh->node().activeSelf());
    EXPECT_EQ(panel->rewardImageFG->spriteName(), "Gun2");
    // Long enough for the fill to finish, yet short of the 2 s after which a panel without an
    // offer closes.
    Seconds(1.1);
    EXPECT_EQ(panel->percentText->text, std::to_string(wins[i].percent) + "%");
    // The fill keeps the exact fraction, such as 0.6667 after two wins, although the text beside
    // it says 66.
    EXPECT_NEAR(panel->rewardImageFG->fillAmount(), static_cast<float>(i + 1) / 3, 1e-4f);
    EXPECT_EQ(OfferShown(), wins[i].offer);
    EXPECT_EQ(Store("GOREWARDWEAPON2"), static_cast<int>(i) + 1);
    // The flag is set when the offer appears, not when it is accepted. This is what stops a
    // declined reward from coming back.
    EXPECT_EQ(Store("IsClaimedWEAPON2"), wins[i].offer ? 1 : 0);
    // About 2.15 s have now passed since the panel opened, just beyond its own closing time.
    Seconds(1);
    // Without an offer the panel closes by itself 2 s after it opened and the level-end menu follows;
    // the offer waits for the player.
    EXPECT_EQ(PanelShown(), wins[i].offer);
    EXPECT_EQ(MenuShown(), !wins[i].offer);
    EXPECT_TRUE(log_.Contains("L" + std::to_string(i + 4) + "WaveReward"));
  }
  Seconds(5);
  EXPECT_TRUE(PanelShown()) << "the offer stays until the player answers it";

  // Given up: the level-end menu opens, and the next win counts toward the outfit.
  panel->OnLoseIt();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(record().gunsList->at(2).isSelected) << "nothing granted";
  Win(7);
  EXPECT_EQ(panel->currentRewardDetails(), &panel->rewardDetails[1]);
  EXPECT_TRUE(panel->rewardImageBgCh->node().activeSelf());
  EXPECT_FALSE(panel->rewardImageBg->node().activeSelf());
  // The counter stays at 3 because this win was credited to the outfit, whose counter goes from 0
  // to 1 of 2.
  EXPECT_EQ(Store("GOREWARDWEAPON2"), 3) << "the gun is never offered again";
  EXPECT_EQ(Store("GOREWARDCHARACTER1"), 1);
  Seconds(2.1);
  EXPECT_TRUE(MenuShown());
}

TEST_F(WinRewardPanel, WithEveryRewardOfferedAWinGoesStraightToTheLevelEndMenu) {
  engine::KeyValueStore::Instance().SetInt("IsClaimedWEAPON2", 1);
  engine::KeyValueStore::Instance().SetInt("IsClaimedCHARACTER1", 1);
  Win(9);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(MenuShown());
  // With both flags set no reward is left to work on, so the panel has no current entry and no
  // counter moves.
  EXPECT_EQ(panel->currentRewardDetails(), nullptr);
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(Store("GOREWARDWEAPON2"), 0);
}

TEST_F(WinRewardPanel, AClaimedGunOrOutfitIsUnlockedSelectedAndSavedOnlyWhenTheVideoWasWatched) {
  AdsManager* ads = MakeAds();
  Seconds(1.1);
  ASSERT_TRUE(ads->isAdReady());
  // Each counter is one short of its target, so the next win takes the gun from 2 to 3, and the
  // win after that takes the outfit from 1 to 2.
  engine::KeyValueStore::Instance().SetInt("GOREWARDWEAPON2", 2);
  engine::KeyValueStore::Instance().SetInt("GOREWARDCHARACTER1", 1);

  // The gun: the video is skipped, so nothing is granted and the panel still closes. (Levels 1 and 2
  // end without an interstitial in front of the panel.)
  Win(1);
  ASSERT_TRUE(OfferShown());
  // The outcome has to be set before the claim starts the video.
  kit().SetNextRewardedOutcome("skipped");
  panel->OnClaim();
  Seconds(6);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(record().gunsList->at(2).isLocked);
  EXPECT_EQ(record().CurrentSelectedPrimaryGun, 0);

  // The outfit: watched to its end.
  Seconds(1.1);
  Win(2);
  ASSERT_TRUE(OfferShown());
  kit().SetNextRewardedOutcome("earned");
  panel->OnClaim();
  Seconds(6);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(record().selectedSkin, 1);
  EXPECT_FALSE(record().characterTopList->at(1).isLocked);
  // Selecting the new top must also clear the old one, so that a single top stays selected.
  EXPECT_FALSE(record().characterTopList->at(0).isSelected);
  EXPECT_TRUE(record().characterTopList->at(1).isSelected);
  EXPECT_EQ(record().selectedArrow, 1) << "the bottom of the outfit comes with it, unlocked";
  EXPECT_FALSE(record().characterBottomList->at(1).isLocked);
  EXPECT_TRUE(log_.Contains("RD_CharacterClaim"));
  std::vector<uint8_t> bytes;
  // ReadAll returns an error only on failure, so nullopt means the file was read. Decoding it
  // again proves that the claim reached the disk and not just the record in memory.
  ASSERT_EQ(engine::Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes), std::nullopt);
  EXPECT_EQ(PlayerDataSerializeable::Deserialize(bytes)->selectedSkin, 1) << "saved";
}

TEST_F(WinRewardPanel, AGunClaimMakesItTheOnlySelectedPrimaryGun) {
  PlayerDataSerializeable& r = record();
  r.gunsList->at(1).isSelected = true;  // a second selected entry, as an old record may hold
  engine::KeyValueStore::Instance().SetInt("GOREWARDWEAPON2", 2);
  Win(4);
  ASSERT_TRUE(OfferShown());
  // Reports a watched video directly, so the grant is tested without an ads object.
  panel->OnClaimSuccess(true);
  EXPECT_EQ(r.CurrentSelectedPrimaryGun, 2);
  EXPECT_FALSE(r.gunsList->at(2).isLocked);
  // The loop covers the whole list, so the stray selection at index 1 has to be cleared as well as
  // the previous gun's.
  for (size_t i = 0; i < r.gunsList->size(); ++i) EXPECT_EQ(r.gunsList->at(i).isSelected, i == 2) << i;
  EXPECT_TRUE(log_.Contains("RD_GunClaim"));
  EXPECT_TRUE(MenuShown());
}

TEST_F(WinRewardPanel, AClaimWithNoVideoReadyShowsThePopupAndKeepsTheOffer) {
  engine::KeyValueStore::Instance().SetInt("GOREWARDWEAPON2", 2);
  Win(4);
  ASSERT_TRUE(OfferShown());
  panel->OnClaim();  // no ads facade at all
  EXPECT_TRUE(hud->noVideoPopup->activeSelf());
  // The panel must stay open here: the gun is already flagged as offered, and closing would lose
  // it for good.
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(MenuShown());
}

}  // namespace
