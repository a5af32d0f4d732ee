/*
 * Runs PlayerDataController against a save file and checks both the record in memory and the bytes
 * on disk. The usual path is MakeController for a first start, a change to playerData, Save, and
 * then Restart to see what a new controller makes of the file. Storage is shared state: tests of
 * failing saves put a FaultyFileSystem behind it and set it back to nullptr before they read or
 * alter the file directly. The log, the recorded events and the pending calls show which way a
 * save went.
 */
#include "core/PlayerDataController.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "NrbfBytes.h"
#include "PlayerDataFixture.h"

using namespace engine;
using testing_support::Guns;
using PlayerDataHolder = testing_support::PlayerDataTest;

namespace {

TEST_F(PlayerDataHolder, FirstStartBuildsTheDefaultRecordAndSavesItAtOnce) {
  PlayerDataController* c = MakeController();
  EXPECT_EQ(PlayerDataController::Instance.Get(), c);
  EXPECT_EQ(c->node().scene(), &host().PersistentScene()) << "the holder lives across scene loads";
  // The "Path " line is logged when a saved file is found and loaded, so its absence shows that
  // the defaults were used.
  EXPECT_FALSE(log_.Contains("Path ")) << "no file was there to read";

  const PlayerDataSerializeable& r = c->playerData;
  EXPECT_EQ(r.PlayerGold, 250);
  EXPECT_EQ(r.PlayerCash, 40);
  EXPECT_EQ(r.Rank, 1);
  EXPECT_EQ(r.currentSelectLevel, 1);
  EXPECT_EQ(r.LastUnlockedLevel_Mode1, 1);
  EXPECT_EQ(r.machineGunCount + r.arrowCount + r.airStrikeCount + r.rpgCount, 8);
  EXPECT_FLOAT_EQ(r.SensivityValue, 1.0f);
  EXPECT_TRUE(r.isSoundOn);
  ASSERT_TRUE(r.gunsList && r.characterTopList && r.characterBottomList && r.characterHatList && r.envioronmentList);
  EXPECT_EQ(r.gunsList->size(), 7u);
  EXPECT_EQ((*r.characterTopList)[1].itemName, "Vest");
  EXPECT_EQ(r.envioronmentList->size(), 2u);
  EXPECT_EQ(r.StarsList, std::vector<int32_t>(20, 0));

  EXPECT_EQ(FileRecord(), r) << "the file holds the default record";
  // A save goes through a temporary file beside the real one, and none may be left behind after
  // success.
  EXPECT_FALSE(Storage::Exists(PlayerDataController::SaveFilePath() + ".tmp"));
}

TEST_F(PlayerDataHolder, SecondStartLogsThePathAndLoadsTheSavedRecord) {
  PlayerDataController* first = MakeController();
  first->playerData.PlayerGold = 777;
  first->playerData.currentSelectLevel = 12;
  first->Save();

  PlayerDataController* second = Restart();
  EXPECT_TRUE(log_.Contains("Path " + folder_.Path() + "/GameStatebunker.Gd"));
  EXPECT_EQ(second->playerData.PlayerGold, 777);
  EXPECT_EQ(second->playerData.currentSelectLevel, 12);
}

TEST_F(PlayerDataHolder, NewDefaultGunsJoinAnOldRecordButReachTheFileOnlyWithTheNextSave) {
  // The file is made with five default guns and loaded again with seven, as when an update adds
  // guns to the game.
  MakeController(5);
  const std::vector<uint8_t> savedWithFive = FileBytes();

  PlayerDataController* c = Restart(7);
  const auto& guns = *c->playerData.gunsList;
  ASSERT_EQ(guns.size(), 7u);
  // The guns past the saved five are taken from the defaults: i = 5 gives ID 6, "Gun6" and price
  // 500, i = 6 gives ID 7, "Gun7" and price 600. They arrive locked and unselected.
  for (size_t i = 5; i < 7; ++i) {
    EXPECT_EQ(guns[i].ID, static_cast<int32_t>(i + 1));
    EXPECT_EQ(guns[i].itemName, "Gun" + std::to_string(i + 1));
    EXPECT_EQ(guns[i].UnlockPrice, static_cast<int32_t>(100 * i));
    EXPECT_TRUE(guns[i].isLocked);
    EXPECT_FALSE(guns[i].isSelected);
  }
  EXPECT_EQ(FileBytes(), savedWithFive) << "migration alone saves nothing";
  c->Save();
  EXPECT_EQ(FileRecord().gunsList->size(), 7u);
}

TEST_F(PlayerDataHolder, ModeLevelsAtOrBelowZeroLoadAsOneExceptTheOnesTheMigrationLeaves) {
  PlayerDataSerializeable saved = PlayerDataSerializeable::FromDefaults(100, 100, 20, Guns(7), {}, {}, {}, {});
  saved.LastUnlockedLevel_FlyingMode = 0;
  saved.currentSelectLevel_ExpertMode = -3;
  saved.currentSelectLevel_UnderWaterMode = 0;
  // Mode 2 is the exception: its zero comes through loading unchanged, while the three fields
  // above are raised to 1.
  saved.LastUnlockedLevel_Mode2 = 0;
  WriteFile(saved.Serialize());

  const PlayerDataSerializeable& r = MakeController()->playerData;
  EXPECT_EQ(r.LastUnlockedLevel_FlyingMode, 1);
  EXPECT_EQ(r.currentSelectLevel_ExpertMode, 1);
  EXPECT_EQ(r.currentSelectLevel_UnderWaterMode, 1);
  EXPECT_EQ(r.LastUnlockedLevel_Mode2, 0);
}

TEST_F(PlayerDataHolder, DamagedOrForeignFilesGiveAFreshRecordWrittenOverThem) {
  // The gold differs from the component's 250, so a value taken over from one of the damaged files
  // would show.
  PlayerDataSerializeable rich = PlayerDataSerializeable::FromDefaults(5000, 100, 20, Guns(7), {}, {}, {}, {});
  const std::vector<uint8_t> good = rich.Serialize();
  // A well-formed stream whose root is a class of the expected kind of record only in format: its
  // name and library are foreign and it has no members, so reading succeeds and the check of the
  // root has to refuse it.
  const std::vector<uint8_t> foreignRoot = NrbfBytes()
                                               .Header(1)
                                               .Library(2, "Other")
                                               .U8({0x05})
                                               .I32(1)
                                               .Str("PromoDataSrialized")
                                               .I32(0)
                                               .I32(2)
                                               .End()
                                               .data;
  // The right class in a whole stream, but with a null gun list, which loading treats like damage.
  PlayerDataSerializeable noGuns = rich;
  noGuns.gunsList.reset();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"all but the end record", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"another root class", foreignRoot},
      {"no gun list", noGuns.Serialize()},
      {"not the format", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.bytes);
    PlayerDataController* controller = Restart();
    EXPECT_EQ(controller->playerData.PlayerGold, 250) << "defaults from the component";
    EXPECT_EQ(FileRecord(), controller->playerData) << "the fresh record replaced the file at once";
  }
}

// The first controller keeps Instance and alone may load or save. A later one stays in its own
// scene, and its Save leaves the file alone, since its record was never filled and would wipe the
// player's progress.
TEST_F(PlayerDataHolder, ALaterControllerStaysIdle) {
  PlayerDataController* holder = MakeController();
  holder->playerData.PlayerGold = 900;
  holder->Save();
  log_.Clear();

  PlayerDataController* later = MakeController();
  EXPECT_EQ(PlayerDataController::Instance.Get(), holder);
  EXPECT_FALSE(log_.Contains("Path ")) << "the later controller does not load";
  EXPECT_NE(later->node().scene(), &host().PersistentScene());
  later->Save();
  EXPECT_EQ(FileRecord().PlayerGold, 900) << "an idle controller never writes its empty record";
}

TEST_F(PlayerDataHolder, AFullDiskKeepsTheOldFileRaisesProgressAndReportsEachFailingSave) {
  PlayerDataController* c = MakeController();
  const std::vector<uint8_t> before = FileBytes();
  FaultyFileSystem faulty;
  Storage::SetFileSystem(&faulty);
  faulty.FailOn(FaultyFileSystem::Op::Write, ENOSPC, 10);

  // The record must differ from the saved one, because an unchanged record is not written and the
  // fault would never be reached.
  c->playerData.PlayerGold = 1;
  c->Save();
  c->Save();
  EXPECT_EQ(log_.Count("Disk is full. Unable to save the file."), 2);
  EXPECT_EQ(events_, (std::vector<std::string>{"DiskFull", "DiskFull"}));
  // Besides the event, a full disk raises the unlocked level of mode 1 to the maximum in memory.
  EXPECT_EQ(c->playerData.LastUnlockedLevel_Mode1, MConstants::MAX_LEVELS);
  EXPECT_FALSE(c->HasPendingCall("Save")) << "no retry on a full disk";

  faulty.FailOn(FaultyFileSystem::Op::Write, EDQUOT);
  c->Save();
  EXPECT_EQ(events_.size(), 3u) << "a spent quota is a full disk too";

  // The normal file system is put back before the file is read, so the comparison sees what is
  // really on disk.
  Storage::SetFileSystem(nullptr);
  EXPECT_EQ(FileBytes(), before) << "a failed save leaves the previous file whole";
}

TEST_F(PlayerDataHolder, OtherWriteErrorsRetryEveryFiveSecondsWithOneRetryPending) {
  PlayerDataController* c = MakeController();
  FaultyFileSystem faulty;
  Storage::SetFileSystem(&faulty);
  // EIO stands for errors other than a full disk, which are retried instead of being reported as
  // an event.
  faulty.FailOn(FaultyFileSystem::Op::Rename, EIO);

  c->playerData.PlayerGold = 4321;
  c->Save();
  c->Save();
  c->Save();
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 3);
  EXPECT_EQ(host().PendingCallCount(), 1u) << "three failed saves, one retry";

  // Three separate retries would bring the count to 6 after 5 s. With a single one pending it
  // stays 3 at 4.9 s, is 4 at 5.1 s and 5 at 10.1 s.
  Seconds(4.9);
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 3);
  Seconds(0.2);
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 4) << "retried after 5 s";
  EXPECT_TRUE(c->HasPendingCall("Save")) << "and again while the error lasts";
  Seconds(5);
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 5);
  EXPECT_TRUE(events_.empty());

  // The retry still pending now succeeds, writes the gold set at the start and schedules no
  // further one.
  faulty.Heal();
  Seconds(5);
  EXPECT_FALSE(c->HasPendingCall("Save"));
  Storage::SetFileSystem(nullptr);
  EXPECT_EQ(FileRecord().PlayerGold, 4321);
}

// The second Save comes before the 5 s are over. Without the cancel, the retry would still run
// although the record is already on disk.
TEST_F(PlayerDataHolder, ASaveThatSucceedsCancelsTheRetryItMakesNeedless) {
  PlayerDataController* c = MakeController();
  FaultyFileSystem faulty;
  Storage::SetFileSystem(&faulty);
  faulty.FailOn(FaultyFileSystem::Op::Sync, EIO);
  c->playerData.PlayerGold = 77;
  c->Save();
  ASSERT_TRUE(c->HasPendingCall("Save"));
  faulty.Heal();
  c->Save();
  EXPECT_FALSE(c->HasPendingCall("Save"));
}

// The node has no defaults component. Loading happens as soon as the controller is added, so one
// error is logged and the record, with an empty but present gun list and twenty stars, is saved
// without a frame passing.
TEST_F(PlayerDataHolder, AMissingDefaultsComponentIsLoggedAndTheBuiltInDefaultsServe) {
  Node* n = Make("Holder");
  auto* c = n->AddComponent<PlayerDataController>();
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 1);
  ASSERT_TRUE(c->playerData.gunsList.has_value());
  EXPECT_TRUE(c->playerData.gunsList->empty());
  EXPECT_EQ(c->playerData.StarsList->size(), 20u);
  EXPECT_TRUE(Storage::Exists(PlayerDataController::SaveFilePath()));
}

// Levels count from 1 while the list counts from 0, so level 3 is levelDetails[2]. Zero, negative
// numbers and anything above the size give null instead of reading outside the list.
TEST_F(PlayerDataHolder, LevelDetailsOutsideTheListAreAbsent) {
  PlayerDataController* c = MakeController();
  c->levelDetails.resize(3);
  c->levelDetails[2].levelEnv = LEVEL_ENV::City;
  EXPECT_EQ(c->LevelDetails(0), nullptr);
  EXPECT_EQ(c->LevelDetails(-5), nullptr);
  EXPECT_EQ(c->LevelDetails(4), nullptr);
  ASSERT_NE(c->LevelDetails(3), nullptr);
  EXPECT_EQ(c->LevelDetails(3)->levelEnv, LEVEL_ENV::City);
}

}  // namespace

// The record as it was last written, while the file still holds it, is not written again; once the
// file was removed or changed behind the game's back, the same record is written out again.
TEST_F(PlayerDataHolder, AnUnchangedRecordIsWrittenOnlyWhenTheFileNoLongerHoldsIt) {
  PlayerDataController* c = MakeController();
  c->playerData.PlayerGold = 4321;
  c->Save();
  const std::vector<uint8_t> saved = FileBytes();
  FaultyFileSystem faulty;
  Storage::SetFileSystem(&faulty);
  // The failing rename serves as a counter: a save that really tries to write adds one failure,
  // and a skipped save adds none.
  faulty.FailOn(FaultyFileSystem::Op::Rename, EIO);
  c->Save();
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 0) << "nothing to write";
  EXPECT_FALSE(c->HasPendingCall("Save"));

  // The normal file system comes back just long enough to change the file from outside. The record
  // in memory stays the same, so only a look at the file can tell that a write is needed.
  Storage::SetFileSystem(nullptr);
  WriteFile({'x'});
  Storage::SetFileSystem(&faulty);
  c->Save();
  EXPECT_EQ(faulty.Failures(FaultyFileSystem::Op::Rename), 1) << "a changed file is written again";
  faulty.Heal();
  c->Save();
  Storage::SetFileSystem(nullptr);
  EXPECT_EQ(FileBytes(), saved);
  // Remove gives back an error or nothing, so nullopt means that the file is gone.
  ASSERT_TRUE(Storage::Remove(PlayerDataController::SaveFilePath()) == std::nullopt);
  c->Save();
  EXPECT_EQ(FileBytes(), saved) << "a removed file is written again";
}
