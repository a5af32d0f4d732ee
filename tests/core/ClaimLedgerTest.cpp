/*
 * Checks that a claim, whose marks and note are in the key-value store and whose gold and items
 * are in the player's record, is whole after the game is killed part way. Begin writes the marks
 * and the note, Apply changes the record, the holder saves it, and End strikes the note, in that
 * order. A restart finishes whatever the note still describes.
 */
#include <gtest/gtest.h>

#include "PlayerDataFixture.h"
#include "core/ClaimLedger.h"
#include "engine/KeyValueStore.h"

namespace {

using testing_support::PlayerDataTest;

class ClaimLedgerTest : public PlayerDataTest {
 protected:
  // The store is closed after the base set-up and again before the base tear-down, so no instance
  // is carried from one test into another.
  void SetUp() override {
    PlayerDataTest::SetUp();
    engine::KeyValueStore::CloseInstance();
  }
  void TearDown() override {
    engine::KeyValueStore::CloseInstance();
    PlayerDataTest::TearDown();
  }
  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  // The game is killed: what was not flushed is lost, and the next start opens the files again.
  PlayerDataController* KillAndRestart() {
    // Closing comes first, so that the restart reads the store from its file and not from values
    // still in memory.
    engine::KeyValueStore::CloseInstance();
    return Restart();
  }
  static ClaimLedger::Marks Mark() {
    return [](engine::KeyValueStore& store) { store.SetInt("reward_claimed_1", 1); };
  }
};

TEST_F(ClaimLedgerTest, AClaimIsPaidExactlyOnceWhereverTheGameIsKilled) {
  // The gold of a claim with a top, killed at each point between its two files.
  enum class KilledAt { AfterMarks, AfterRecordSave, AfterEnd };
  // With 250 gold and a claim of 100, the three points differ in what the restart finds. After the
  // marks, the record still lacks the 100 and must get it; after the record's save, the note is
  // still there but paying again would give 450; after the end, nothing is left to do.
  for (KilledAt at : {KilledAt::AfterMarks, KilledAt::AfterRecordSave, KilledAt::AfterEnd}) {
    SCOPED_TRACE(static_cast<int>(at));
    Store().DeleteAll();
    Store().Save();
    engine::Storage::Remove(PlayerDataController::SaveFilePath());
    PlayerDataController* holder = Restart();
    ASSERT_EQ(holder->playerData.PlayerGold, 250);
    const ClaimPayment payment{100, {{ClaimItem::List::Top, 1, true}}};
    ClaimLedger::Begin(holder->playerData, payment, Mark());
    if (at != KilledAt::AfterMarks) {
      ClaimLedger::Apply(holder->playerData, payment);
      holder->Save();
    }
    if (at == KilledAt::AfterEnd) ClaimLedger::End();

    holder = KillAndRestart();
    EXPECT_EQ(holder->playerData.PlayerGold, 350) << "paid once, never twice nor lost";
    EXPECT_EQ(holder->playerData.selectedSkin, 1);
    EXPECT_FALSE((*holder->playerData.characterTopList)[1].isLocked);
    EXPECT_EQ(Store().GetInt("reward_claimed_1"), 1);
    EXPECT_FALSE(Store().HasKey(ClaimLedger::kNoteGold)) << "the note is struck once the claim is whole";
    // In the first case the test itself never saved the record, so the 350 in the file was written
    // by the restart.
    EXPECT_EQ(FileRecord().PlayerGold, 350) << "a claim finished at start is saved";

    holder = KillAndRestart();
    EXPECT_EQ(holder->playerData.PlayerGold, 350) << "a second start changes nothing";
  }
}

TEST_F(ClaimLedgerTest, AnItemOnlyClaimLeftHalfDoneIsGrantedAtTheNextStart) {
  PlayerDataController* holder = MakeController();
  // The claim carries no gold, so a note has to be recognised even when its amount is 0. The gun
  // is unlocked without being selected, while the top's true flag also selects it.
  ClaimLedger::Begin(holder->playerData, {0, {{ClaimItem::List::Gun, 3, false}, {ClaimItem::List::Top, 1, true}}}, Mark());
  holder = KillAndRestart();
  EXPECT_FALSE((*holder->playerData.gunsList)[3].isLocked);
  EXPECT_EQ(holder->playerData.selectedSkin, 1);
  EXPECT_EQ(holder->playerData.PlayerGold, 250);
}

TEST_F(ClaimLedgerTest, ItemsSurviveTheNoteAndUnknownPartsAreSkipped) {
  const std::vector<ClaimItem> items = {{ClaimItem::List::Gun, 3, false}, {ClaimItem::List::Bottom, 12, true},
                                        {ClaimItem::List::Hat, 0, true}};
  EXPECT_EQ(ClaimLedger::ItemsText(items), "G3;B12s;H0s");
  EXPECT_EQ(ClaimLedger::ParseItems(ClaimLedger::ItemsText(items)), items);
  // The pieces fail in turn for an unknown letter, a missing index, a negative index, an index
  // that is no number and an empty piece; T4s alone is kept.
  EXPECT_EQ(ClaimLedger::ParseItems("X1;T;T-2;Tx;;T4s"), (std::vector<ClaimItem>{{ClaimItem::List::Top, 4, true}}));
  // An item the record lacks is logged and skipped; the gold still comes.
  PlayerDataController* holder = MakeController();
  ClaimLedger::Apply(holder->playerData, {10, {{ClaimItem::List::Hat, 9, true}}});
  EXPECT_EQ(holder->playerData.PlayerGold, 260);
  EXPECT_EQ(holder->playerData.SelectedHat, 0);
  EXPECT_TRUE(log_.Contains("the record has no item 9"));
}

}  // namespace
