/*
 * Checks the missions panel, its rows and the counters behind them. Progress and claims are kept
 * in the key-value store under a mission's kind, so rows of different lists that share a kind also
 * share their count and their claim. Game code adds to a counter through SaveMissionData, and a
 * row or the badge shows the change once it is refreshed. Three daily sets take turns, driven by a
 * stored date, which the tests move past by pinning the host's clock. A claim pays into the player
 * record, either at once or when a video ends.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/ZRMissionManager.h"
#include "menus/ZRMissionUIItem.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"

using engine::DateTime;
using engine::Node;
using engine::TimeSpan;

namespace {

constexpr const char* kRowTemplate = "TestMissionRow";

// Builds a row under the root it is given, so the references of each row point at children of its
// own. Both button transforms are the buttons' own nodes.
void BuildRow(Node& root) {
  auto* row = root.AddComponent<ZRMissionUIItem>();
  auto child = [&root](const char* name) { return root.scene()->CreateNode(name, &root); };
  row->rewardImage = child("Icon")->AddComponent<engine::Image>();
  row->rewardFillImage = child("Fill")->AddComponent<engine::Image>();
  row->rewardDisTex = child("Description")->AddComponent<engine::Label>();
  row->rewardCounTex = child("Count")->AddComponent<engine::Label>();
  row->rewardAmountTex = child("Reward")->AddComponent<engine::Label>();
  row->reward2xAmountTex = child("Reward2x")->AddComponent<engine::Label>();
  row->getRewardBtn = child("Claim")->AddComponent<engine::Button>();
  row->get2XRewardBtn = child("Claim2x")->AddComponent<engine::Button>();
  row->rewardBtnTranform = &row->getRewardBtn->node();
  row->reward2xBtnTranform = &row->get2XRewardBtn->node();
  row->collected = child("Collected");
}

// The target is the last field of ZRMission but comes before the rewards here, so tests can leave
// the rewards out.
ZRMission Goal(MISSIONS kind, int target, int reward = 500, int reward2x = 2000) {
  return ZRMission{kind, "goal", reward, reward2x, target};
}

class Missions : public testing_support::MenuTest {
 protected:
  Missions() {
    engine::Assets::RegisterTemplate(kRowTemplate, &BuildRow);
    // SetNow overwrites now_, so the first date is kept apart for reckoning elapsed time.
    start_ = now_;
    Make("EventAnalytics")->AddComponent<EventAnalyticsScript>();  // logs the events it is given
  }

  ZRMissionManager& MakePanel() {
    Node* root = Make("Missions");
    root->SetActive(false);
    auto* m = root->AddComponent<ZRMissionManager>();
    m->dailyMission1 = {Goal(MISSIONS::HUNT_ANIMALS, 10), Goal(MISSIONS::HIT_BRAINS, 5)};
    m->dailyMission2 = {Goal(MISSIONS::THROW_ARROWS, 3), Goal(MISSIONS::HUNT_HEARTS, 5)};
    m->dailyMission3 = {Goal(MISSIONS::HUNT_DINOS, 5)};
    // The same kind and target as the first daily goal, so the two share one counter and one
    // claim; the badge and claim tests rely on it.
    m->weeklyMission = {Goal(MISSIONS::HUNT_ANIMALS, 10, 700, 2800)};
    m->specialMission = {Goal(MISSIONS::UNLOCK_DINO, 10)};
    m->dailyMissionRectTransform = Make("Daily", root);
    m->weeklyMissionRectTransform = Make("Weekly", root);
    m->specialMissionRectTransform = Make("Special", root);
    m->mItemTemplate = engine::Assets::Template(kRowTemplate);
    m->missionCountText = Make("Badge", root)->AddComponent<engine::Label>();
    m->dailMissiontime = Make("TimeLeft", root)->AddComponent<engine::Label>();
    m->particle3d = Make("Coins", root);
    m->particle3d->SetActive(false);
    // The sprites are looked up by the number of the kind, so there must be one for each, in
    // order.
    for (int kind = 0; kind < kMissionKindCount; ++kind) {
      m->missionSprites.push_back(engine::Sprite::Make("Kind" + std::to_string(kind), 64, 64));
    }
    root->SetActive(true);
    Frames(1);
    return *m;
  }
  // Rows are found by their place among the list's children. After a rotation the old rows stay
  // until the frame ends, so run a frame before using this, and do not keep an old reference.
  ZRMissionUIItem& Row(const ZRMissionManager& m, const char* list, size_t index) {
    return *m.node().Find(list)->child(index)->GetComponent<ZRMissionUIItem>();
  }
  int Count(const char* kind) { return store().GetInt(std::string("MissionCount") + kind); }
  int Claimed(const char* kind) { return store().GetInt(std::string("MissionClaimed") + kind); }
  std::vector<MISSIONS> Kinds(const std::vector<ZRMission>& list) {
    std::vector<MISSIONS> out;
    for (const auto& g : list) out.push_back(g.itemMission);
    return out;
  }

  DateTime start_;
};

TEST_F(Missions, TheDailySetRotatesAfterAFullDayAndStartsItsGoalsAgain) {
  MakeHolder();
  ZRMissionManager& panel = MakePanel();
  EXPECT_EQ(store().GetString("Mission_time"), start_.ToString()) << "the first check stores now";
  EXPECT_FALSE(store().HasKey("MissionId"));
  EXPECT_EQ(Kinds(panel.dailyMission), Kinds(panel.dailyMission1));
  EXPECT_EQ(panel.node().Find("Daily")->childCount(), 2u);

  // Counters of the second set's kinds, and one of the first set's that must survive the rotation.
  store().SetInt("MissionCountTHROW_ARROWS", 4);
  store().SetInt("MissionClaimedTHROW_ARROWS", 1);
  store().SetInt("MissionCountHUNT_HEARTS", 2);
  store().SetInt("MissionCountHIT_BRAINS", 3);

  // One minute short of a day: the set must stay, its counters must stay, and the label shows the
  // minute left.
  SetNow(start_ + TimeSpan::FromHours(23) + TimeSpan::FromSeconds(59 * 60));
  panel.CheckNoMissionComplete();
  EXPECT_EQ(panel.currentMissionId, 0);
  EXPECT_EQ(panel.dailMissiontime->text, "0h 1m");
  EXPECT_EQ(Count("THROW_ARROWS"), 4);

  // Exactly 24 hours is enough to rotate.
  SetNow(start_ + TimeSpan::FromHours(24));
  panel.CheckNoMissionComplete();
  EXPECT_EQ(panel.currentMissionId, 1);
  EXPECT_EQ(store().GetInt("MissionId"), 1);
  EXPECT_EQ(Kinds(panel.dailyMission), Kinds(panel.dailyMission2));
  EXPECT_EQ(Count("THROW_ARROWS"), 0);
  EXPECT_EQ(Claimed("THROW_ARROWS"), 0);
  EXPECT_EQ(Count("HUNT_HEARTS"), 0);
  EXPECT_EQ(Count("HIT_BRAINS"), 3) << "only the new set's goals start again";
  EXPECT_EQ(store().GetString("Mission_time"), now_.ToString());
  // The rows on screen follow the new set (the old ones go at the end of the frame).
  Frames(1);
  ASSERT_EQ(panel.node().Find("Daily")->childCount(), 2u);
  EXPECT_EQ(Row(panel, "Daily", 0).missionItem.itemMission, MISSIONS::THROW_ARROWS);

  // A restart later the same day keeps the second set; the stored values were flushed.
  engine_.reset();
  // The open store is closed so that the next use reads from the data folder; only values written
  // there survive to the checks below.
  engine::KeyValueStore::CloseInstance();
  engine_ = std::make_unique<engine::Engine>();
  SetNow(start_ + TimeSpan::FromHours(30));
  Make("EventAnalytics")->AddComponent<EventAnalyticsScript>();
  MakeHolder();
  ZRMissionManager& again = MakePanel();
  EXPECT_EQ(again.currentMissionId, 1);
  EXPECT_EQ(Kinds(again.dailyMission), Kinds(again.dailyMission2));
  // The last rotation was at hour 24 and it is now hour 30, so 24 - 6 = 18 hours are left.
  EXPECT_EQ(again.dailMissiontime->text, "18h 0m");

  // Three more days of rotations go round the three sets.
  const int expected[] = {2, 0, 1};
  for (int day = 0; day < 3; ++day) {
    // SetNow also moves now_, so the passes fall at hours 54, 78 and 102. Each is at least a day
    // after the last stored date, and each moves on by one set only.
    SetNow(now_ + TimeSpan::FromHours(24));
    again.CheckNoMissionComplete();
    EXPECT_EQ(again.currentMissionId, expected[day]);
  }
}

// If the date were only read as now and not written back, each check would start the day again and
// the set would never change.
TEST_F(Missions, AnUnreadableDateCountsAsNowAndIsWrittenBackSoTheSetStillRotates) {
  MakeHolder();
  store().SetString("Mission_time", "not a date");
  ZRMissionManager& panel = MakePanel();
  EXPECT_EQ(panel.currentMissionId, 0);
  EXPECT_EQ(store().GetString("Mission_time"), start_.ToString());
  SetNow(start_ + TimeSpan::FromHours(24));
  panel.CheckNoMissionComplete();
  EXPECT_EQ(panel.currentMissionId, 1);
}

TEST_F(Missions, TheTestAidMakesTheNextCheckRotate) {
  MakeHolder();
  ZRMissionManager& panel = MakePanel();
  // Moves only the stored date back by a day; the rotation waits for the next check.
  panel.SetDayTest();
  EXPECT_EQ(store().GetString("Mission_time"), (start_ - TimeSpan::FromDays(1)).ToString());
  panel.CheckNoMissionComplete();
  EXPECT_EQ(panel.currentMissionId, 1);
}

TEST_F(Missions, TheBadgeCountsReachedUnclaimedGoalsAndOpeningThePanelDoesNotChangeIt) {
  MakeHolder();
  ZRMissionManager& panel = MakePanel();
  EXPECT_EQ(panel.missionCountText->text, "!");
  for (int i = 0; i < 12; ++i) ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS);
  // 12 hunts pass the target of 10 in both the daily and the weekly list, which makes two goals,
  // and this one makes three. With no goal waiting the badge shows "!" instead of a number.
  ZRMissionManager::SaveMissionData(MISSIONS::UNLOCK_DINO, 10);
  for (int i = 0; i < 3; ++i) {
    panel.node().SetActive(false);
    panel.node().SetActive(true);
    EXPECT_EQ(panel.missionCountText->text, "3") << "daily and weekly HUNT_ANIMALS and the special goal";
  }
  // The three times in the loop and the one when the panel was made.
  EXPECT_EQ(log_.Count("MissionScreen"), 4) << "one for each time the panel was shown";
}

TEST_F(Missions, RowsShowProgressUpToTheTargetAndClaimOnlyOnceReached) {
  MakeHolder();
  ZRMissionManager& panel = MakePanel();
  ZRMissionUIItem& row = Row(panel, "Daily", 0);
  EXPECT_EQ(row.rewardCounTex->text, "0/10");
  EXPECT_FALSE(row.getRewardBtn->interactable);
  EXPECT_EQ(row.rewardAmountTex->color, row.textColor);
  EXPECT_EQ(row.rewardImage->spriteName(), "Kind7");

  // Amounts are added, but the negative one leaves nothing behind: the 6 after it shows as 6, not
  // 2. The 25 then takes the count past the target, and the text and the bar stop at 10 of 10.
  const std::pair<int, const char*> shown[] = {{-4, "0/10"}, {6, "6/10"}, {25, "10/10"}};
  for (auto [count, text] : shown) {
    ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS, count);
    // Saving changes only the store, so the row has to be told to read it again.
    row.SetData();
    EXPECT_EQ(row.rewardCounTex->text, text);
  }
  EXPECT_FLOAT_EQ(row.rewardFillImage->fillAmount(), 1.0f);
  EXPECT_TRUE(row.getRewardBtn->interactable);
  EXPECT_TRUE(row.get2XRewardBtn->interactable);
  EXPECT_EQ(row.rewardAmountTex->color, engine::Color::White());
  EXPECT_FALSE(row.collected->activeSelf());
}

TEST_F(Missions, AGoalPaysOnceWhateverRowOrButtonClaimsIt) {
  MakeHolder();
  MainMenuManager& menu = MakeManager();
  ZRMissionManager& panel = MakePanel();
  menu.zrMissionManager = &panel;
  ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS, 10);
  // Showing the panel again brings its rows up to date with the saved count. The rows are looked
  // up after this, not before.
  panel.node().SetActive(false);
  panel.node().SetActive(true);
  ZRMissionUIItem& daily = Row(panel, "Daily", 0);
  ZRMissionUIItem& weekly = Row(panel, "Weekly", 0);
  ASSERT_TRUE(weekly.getRewardBtn->interactable);

  const int gold = record().PlayerGold;
  daily.OnClaim();
  EXPECT_EQ(record().PlayerGold, gold + 500);
  EXPECT_EQ(Claimed("HUNT_ANIMALS"), 1);
  EXPECT_TRUE(daily.collected->activeSelf());
  EXPECT_TRUE(panel.particle3d->activeSelf());
  EXPECT_TRUE(log_.Contains("ClaimMission"));
  EXPECT_FALSE(weekly.getRewardBtn->interactable) << "the other row of the kind shows it claimed";

  // Three more ways to claim the same kind: the same row, the weekly row and a video that ends
  // late. Each finds the kind already claimed, so the gold stays at one payment of 500.
  daily.OnClaim();
  weekly.OnClaim();
  daily.OnRewardSuccess(true);  // a video that ends after the plain claim
  EXPECT_EQ(record().PlayerGold, gold + 500);
  EXPECT_EQ(panel.missionCountText->text, "!");

  // The record was saved with the gold.
  engine::KeyValueStore::Instance().Save();
  // Load replaces the record in memory, so the check reads the gold that the claim stored.
  PlayerDataController::Instance->Load();
  EXPECT_EQ(record().PlayerGold, gold + 500);
}

// No ads component exists here, so no video can start. The goal stays unclaimed and can still be
// claimed later.
TEST_F(Missions, AVideoClaimWithoutAVideoShowsTheNoVideoPopupAndPaysNothing) {
  MakeHolder();
  MainMenuManager& menu = MakeManager();
  Node* popup = Make("NoVideo");
  popup->SetActive(false);
  menu.noVideoPopup = popup;
  ZRMissionManager& panel = MakePanel();
  ZRMissionManager::SaveMissionData(MISSIONS::HIT_BRAINS, 5);
  ZRMissionUIItem& row = Row(panel, "Daily", 1);
  row.SetData();
  const int gold = record().PlayerGold;
  row.On2xClaim();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(record().PlayerGold, gold);
  EXPECT_EQ(Claimed("HIT_BRAINS"), 0);
}

TEST_F(Missions, AWatchedVideoPaysTheHigherAmountOnce) {
  MakeHolder();
  MakeManager();
  Node* adsNode = Make("AdsManager");
  // Off until the ad unit is set, since loading starts from activation; the 1.1 s below gives the
  // ad time to become ready.
  adsNode->SetActive(false);
  auto* ads = adsNode->AddComponent<AdsManager>();
  ads->adUnits[engine::AdFormat::Rewarded] = "unit-rewarded";
  adsNode->SetActive(true);
  Seconds(1.1);
  ASSERT_TRUE(ads->isAdReady());

  ZRMissionManager& panel = MakePanel();
  ZRMissionManager::SaveMissionData(MISSIONS::HIT_BRAINS, 5);
  ZRMissionUIItem& row = Row(panel, "Daily", 1);
  row.SetData();
  const int gold = record().PlayerGold;
  row.On2xClaim();
  EXPECT_EQ(record().PlayerGold, gold) << "paid only once the video ends";
  EXPECT_TRUE(RunUntil([&] { return record().PlayerGold != gold; }, 7.0));
  EXPECT_EQ(record().PlayerGold, gold + 2000);
  EXPECT_TRUE(log_.Contains("RD_Mission"));
  EXPECT_EQ(Count("WATCH_AD"), 1) << "the video counts its own missions";
  // Waits on after the payment, so that a second one from the same video would be caught.
  Seconds(3);
  EXPECT_EQ(record().PlayerGold, gold + 2000);
}

TEST_F(Missions, CountersAddFromNothingAndStopAtTheTop) {
  // No holder or panel is made: counting needs only the store.
  ZRMissionManager::SaveMissionData(MISSIONS::BUILD_ISLAND);
  ZRMissionManager::SaveMissionData(MISSIONS::BUILD_ISLAND);
  EXPECT_EQ(Count("BUILD_ISLAND"), 2);
  // 2 + INT32_MAX does not fit an int, so the sum is held at the top, and the next count must not
  // wrap it to a negative number.
  ZRMissionManager::SaveMissionData(MISSIONS::BUILD_ISLAND, INT32_MAX);
  ZRMissionManager::SaveMissionData(MISSIONS::BUILD_ISLAND);
  EXPECT_EQ(Count("BUILD_ISLAND"), INT32_MAX);
  // The kinds run from 0 to kMissionKindCount - 1, so the count itself is the first invalid value;
  // it is logged, not stored under a made-up name.
  ZRMissionManager::SaveMissionData(static_cast<MISSIONS>(kMissionKindCount));
  EXPECT_TRUE(log_.Contains("Mission kind 12 is not a mission"));
}

}  // namespace
