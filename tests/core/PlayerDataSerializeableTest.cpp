/*
 * Turns player records into bytes and back, and checks both the layout of the bytes and how
 * damaged input is refused. FullRecord supplies the sample that nearly every test starts from.
 * Damage is done either to the bytes or to the graph that ToNrbf gives, which layoutOf and
 * membersOf open up for editing. An edited graph goes back through FromNrbf directly, or through
 * NrbfWriter and Deserialize. The edits address members by position, so they depend on the file
 * order that one of the tests pins. The last two tests cover the building of a record from
 * defaults and its later extension.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"
#include "core/PlayerDataSerializeable.h"

namespace {

// Ids count from 0 here, so an entry's id equals its index. Entry 2 is {2, "Gun 2", 200, true,
// false}: the first flag is set from index 2 on, the second only at index 0.
std::vector<DataContainer> Guns(int n) {
  std::vector<DataContainer> guns;
  for (int i = 0; i < n; ++i) guns.push_back({i, "Gun " + std::to_string(i), 100 * i, i > 1, i == 0});
  return guns;
}

// Returns a reference into the graph, so edits change g itself. The root must be a class object,
// otherwise std::get throws.
NrbfLayout& layoutOf(NrbfGraph& g) { return g.layouts[std::get<NrbfClassObject>(g.objects[g.root]).layout]; }
// The values run parallel to memberNames and memberTypes of the layout: adding, removing or moving
// a member means the same change in all three vectors.
std::vector<NrbfValue>& membersOf(NrbfGraph& g) { return std::get<NrbfClassObject>(g.objects[g.root]).members; }

// The list sizes matter to the tests below: 7 guns, 2 tops, 1 bottom, 3 environments and 20 stars.
// The hat list is present but empty, which is a different state from the absent lists of a default
// record.
PlayerDataSerializeable FullRecord() {
  PlayerDataSerializeable r = PlayerDataSerializeable::FromDefaults(
      250, 40, 20, Guns(7), {{10, "Top", 0, false, true}, {11, "Jacket", 500, true, false}},
      {{20, "Jeans", 0, false, true}}, {}, {{1, 0, false}, {2, 3000, true}, {3, 6000, true}});
  // Every kind of field away from its default, so that a mix-up of two members shows.
  r.Rank = 7;
  // A negative number shows that the sign survives the round trip.
  r.xpoints = -5;
  (*r.StarsList)[3] = 2;
  r.CurrentSelectedSecondaryGun = 4;
  r.isSoundOn = false;
  r.currentSelectLevel = 12;
  r.isHighEndDevice = true;
  r.FirstTimeReward = true;
  r.BestTime = 73.25f;
  r.SensivityValue = 0.35f;
  // Far beyond the 32-bit range, so the value comes back whole only if it is written as a 64-bit
  // member.
  r.lastChestOpened = 638'000'000'000'000'000;
  r.LastUnlockedLevel_UnderWaterMode = 9;
  r.lastRewardIndex = 2;
  return r;
}

// Both round trips are judged by the record's operator==, so a field is covered only as far as
// that operator compares it.
TEST(PlayerDataSerializeable, RoundTripsAFullRecord) {
  const PlayerDataSerializeable r = FullRecord();
  auto back = PlayerDataSerializeable::Deserialize(r.Serialize());
  ASSERT_TRUE(back.Ok()) << back.Error();
  EXPECT_EQ(back.Value(), r);

  // A record built without FromDefaults has no gun list at all, which exercises the null case.
  const PlayerDataSerializeable fresh;
  auto freshBack = PlayerDataSerializeable::Deserialize(fresh.Serialize());
  ASSERT_TRUE(freshBack.Ok()) << freshBack.Error();
  EXPECT_FALSE(freshBack->gunsList.has_value());  // absent lists stay absent (written as null)
  EXPECT_EQ(freshBack.Value(), fresh);
}

// Other tests rely on these positions: 0 is PlayerGold, 4 gunsList, 5 characterTopList, 9
// envioronmentList and 35 LastUnlockedLevel_Mode1. A change of order here means changing those
// indexes too.
TEST(PlayerDataSerializeable, WritesTheMembersInTheFileOrder) {
  const std::vector<std::string_view> expected = {
      "PlayerGold", "PlayerCash", "Rank", "xpoints", "gunsList", "characterTopList", "characterBottomList",
      "characterHatList", "StarsList", "envioronmentList", "CurrentSelectedPrimaryGun",
      "CurrentSelectedSecondaryGun", "SelectedVehicle_temp", "selectedSkin", "selectedArrow", "SelectedHat",
      "CurrentMode", "CurrentEnvironment", "SelectedControl", "isSoundOn", "isPromoClicked",
      "currentSelectLevel_Mode2", "currentSelectLevel_Mode3", "currentSelectLevel", "currentSelectLevel_ExpertMode",
      "currentSelectLevel_FlyingMode", "currentSelectLevel_UnderWaterMode", "BestKill", "isRateUSDone",
      "isControlTutorialDone", "buyShotgunTutorial", "secondModeUnlockCongrats", "firstTimeTutorial",
      "LastUnlockedLevel_Mode2", "LastUnlockedLevel_Mode3", "LastUnlockedLevel_Mode1", "LastUnlockedLevel_ExpertMode",
      "LastUnlockedLevel_FlyingMode", "LastUnlockedLevel_UnderWaterMode", "lastTempLvl", "isTapToBuildTutorialDone",
      "machineGunCount", "arrowCount", "airStrikeCount", "rpgCount", "megaSaleCount", "lastRewardIndex", "BestTime",
      "SensivityValue", "isHighQuality", "isRemoveAds", "unlockedAllGuns", "unlockedAllLevels", "unlockEverything",
      "TestingEnabled", "FirstTimeReward", "lastChestOpened", "isDeviceChecked", "isHighEndDevice"};
  auto g = NrbfReader::Read(FullRecord().Serialize());
  ASSERT_TRUE(g.Ok()) << g.Error();
  const NrbfLayout& layout = g->LayoutOf(*g->Class(NrbfValue::Object(g->root)));
  EXPECT_EQ(layout.name, "PlayerDataSerializeable");
  // Stops the test on a different count, since the loop below indexes memberNames by the expected
  // size.
  ASSERT_EQ(layout.memberNames.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(layout.memberNames[i], expected[i]) << i;
  // Position 47 is BestTime and 56 is lastChestOpened, the float and the 64-bit members whose
  // types are easiest to get wrong.
  EXPECT_EQ(layout.memberTypes[47], NrbfTypeInfo::Primitive(NrbfPrimitive::Single));
  EXPECT_EQ(layout.memberTypes[56], NrbfTypeInfo::Primitive(NrbfPrimitive::Int64));
}

// Lists are generic-list objects: _items sized to the list's capacity (4, 8, ...), _size, _version.
TEST(PlayerDataSerializeable, WritesListsAsGenericListsWithCapacity) {
  auto g = NrbfReader::Read(FullRecord().Serialize());
  ASSERT_TRUE(g.Ok());
  const NrbfClassObject& root = *g->Class(NrbfValue::Object(g->root));
  const NrbfClassObject* guns = g->Class(*g->Member(root, "gunsList"));
  ASSERT_NE(guns, nullptr);
  EXPECT_EQ(g->LayoutOf(*guns).memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_TRUE(g->LayoutOf(*guns).system);
  // rfind with position 0 is a prefix test: it fixes the list type and its element class but
  // leaves open the library text that follows the comma.
  EXPECT_EQ(g->LayoutOf(*guns).name.rfind("System.Collections.Generic.List`1[[PlayerItemData, ", 0), 0u);
  EXPECT_EQ(g->Member(*guns, "_size")->AsInt32(), 7);
  // Capacity starts at 4 and doubles: 7 guns need 4, then 8.
  EXPECT_EQ(g->Array(*g->Member(*guns, "_items"))->count, 8u);
  const NrbfClassObject* stars = g->Class(*g->Member(root, "StarsList"));
  // By the same doubling 20 stars go through 4, 8 and 16 to 32.
  EXPECT_EQ(g->Array(*g->Member(*stars, "_items"))->count, 32u);
  // The stars are stored as plain integers in the array, not as references to objects.
  EXPECT_EQ(g->Array(*g->Member(*stars, "_items"))->element, NrbfTypeInfo::Primitive(NrbfPrimitive::Int32));
}

// Reading tolerates what another writer may do: larger capacities, a different library name,
// members in another order and members the record does not know.
TEST(PlayerDataSerializeable, ReadsRecordsLaidOutByAnotherWriter) {
  const PlayerDataSerializeable r = FullRecord();
  NrbfGraph g = r.ToNrbf();
  for (NrbfLayout& l : g.layouts) {
    if (!l.system) l.library = "Other, Version=2.0.0.0";
  }
  NrbfLayout& rootLayout = layoutOf(g);
  auto& rootMembers = membersOf(g);
  // Name, type and value move together, so the graph stays consistent. A reader going by position
  // instead of by name would now return 40 for PlayerGold and 250 for PlayerCash.
  std::swap(rootLayout.memberNames[0], rootLayout.memberNames[1]);
  std::swap(rootLayout.memberTypes[0], rootLayout.memberTypes[1]);
  std::swap(rootMembers[0], rootMembers[1]);
  rootLayout.memberNames.push_back("addedLater");
  rootLayout.memberTypes.push_back(NrbfTypeInfo::String());
  rootMembers.push_back(g.AddString("x"));
  for (NrbfObject& o : g.objects) {
    // Each array that is not empty gets four times its capacity while _size stays as it was: the
    // guns have 32 slots but still count 7.
    if (auto* a = std::get_if<NrbfArrayObject>(&o); a && a->count > 0) {
      a->lengths[0] = static_cast<int32_t>(a->count * 4);
      // A primitive array needs a value for each slot, so the stars are padded with zeros from 32
      // to 128. Arrays of objects may hold fewer values than their count; the writer puts nulls
      // for the rest.
      if (a->element.binaryType == NrbfBinaryType::Primitive) a->values.resize(a->count * 4, NrbfValue::Int32(0));
      // Changed last, because the two steps above still work from the old count.
      a->count *= 4;
    }
  }
  auto bytes = NrbfWriter::Write(g);
  ASSERT_TRUE(bytes.Ok()) << bytes.Error();
  auto back = PlayerDataSerializeable::Deserialize(bytes.Value());
  ASSERT_TRUE(back.Ok()) << back.Error();
  EXPECT_EQ(back.Value(), r);
}

TEST(PlayerDataSerializeable, ARecordWithBrokenTextKeepsItsProgressAndSavesWellFormedText) {
  const PlayerDataSerializeable r = FullRecord();
  std::vector<uint8_t> bytes = r.Serialize();
  const std::string name = "Jacket";
  // The sample has this text in one place only, the name of the second top.
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // Replaces the "e" without changing the length, so the length stored before the string still
  // fits. The byte 0xFF cannot occur in valid UTF-8.
  at[4] = 0xFF;  // "Jack\xFFt": damage that leaves the file readable
  auto damaged = PlayerDataSerializeable::Deserialize(bytes);
  ASSERT_TRUE(damaged.Ok()) << damaged.Error();
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. One bad byte becomes three,
  // so the name grows from 6 to 8 bytes.
  const std::string mended = "Jack\xEF\xBF\xBDt";
  EXPECT_EQ((*damaged->characterTopList)[1].itemName, mended);
  PlayerDataSerializeable expected = r;
  (*expected.characterTopList)[1].itemName = mended;
  EXPECT_EQ(damaged.Value(), expected) << "everything else is kept";

  const std::vector<uint8_t> saved = damaged->Serialize();
  const auto holds = [&](const std::string& text) {
    // Copied to unsigned bytes first: where char is signed, 0xFF in the text would be -1 and never
    // equal the 255 in the file, so the check for broken bytes would pass without testing
    // anything.
    const std::vector<uint8_t> needle(text.begin(), text.end());
    return std::search(saved.begin(), saved.end(), needle.begin(), needle.end()) != saved.end();
  };
  EXPECT_FALSE(holds("Jack\xFFt")) << "the broken bytes are not written back";
  EXPECT_TRUE(holds(mended));
}

TEST(PlayerDataSerializeable, RefusesGraphsThatDoNotHoldARecord) {
  const NrbfGraph good = FullRecord().ToNrbf();
  struct Case {
    const char* what;
    // The lambdas below capture nothing, which is what lets them convert to a plain function
    // pointer.
    void (*damage)(NrbfGraph&);
  };
  const Case cases[] = {
      {"root of another class", [](NrbfGraph& g) { layoutOf(g).name = "PromoDataSrialized"; }},
      {"member missing",
       [](NrbfGraph& g) {
         // Erased from names, types and values alike, so that the missing member is the only thing
         // wrong with the graph.
         layoutOf(g).memberNames.erase(layoutOf(g).memberNames.begin() + 35);
         layoutOf(g).memberTypes.erase(layoutOf(g).memberTypes.begin() + 35);
         membersOf(g).erase(membersOf(g).begin() + 35);
       }},
      {"int member of another type", [](NrbfGraph& g) { membersOf(g)[0] = NrbfValue::Int64(100); }},
      {"list that is a string", [](NrbfGraph& g) { membersOf(g)[4] = g.AddString("guns"); }},
      {"list count above capacity",
       [](NrbfGraph& g) {
         auto& list = std::get<NrbfClassObject>(g.objects[membersOf(g)[4].ObjectIndex()]);
         // Member 0 of a list object is _items and member 1 is _size. The gun array has 8 slots,
         // so 9 is the smallest count that cannot fit.
         list.members[1] = NrbfValue::Int32(9);
       }},
      {"list entry of another class",
       [](NrbfGraph& g) {
         auto& list = std::get<NrbfClassObject>(g.objects[membersOf(g)[9].ObjectIndex()]);
         auto& items = std::get<NrbfArrayObject>(g.objects[list.members[0].ObjectIndex()]);
         // The first environment slot now refers to the gun list: an object that exists, but of
         // the wrong class.
         items.values[0] = membersOf(g)[4];
       }},
      {"null entry within the count",
       [](NrbfGraph& g) {
         auto& list = std::get<NrbfClassObject>(g.objects[membersOf(g)[5].ObjectIndex()]);
         auto& items = std::get<NrbfArrayObject>(g.objects[list.members[0].ObjectIndex()]);
         // Two tops are counted, so slot 0 lies within the count. A null in a spare slot, such as
         // the eighth gun slot, is normal.
         items.values[0] = NrbfValue::Null();
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one kind of damage from hiding another.
    NrbfGraph g = good;
    c.damage(g);
    // Goes straight to FromNrbf, so the refusal comes from the record's own checks and not from
    // the byte reader.
    auto r = PlayerDataSerializeable::FromNrbf(g);
    EXPECT_FALSE(r.Ok()) << c.what;
  }
}

// A list may claim the largest count over an equally large, almost empty array (a few bytes of
// null runs); reading must fail on the first missing entry without reserving for the claimed count.
TEST(PlayerDataSerializeable, RefusesHugeListCountsWithoutReservingForThem) {
  NrbfGraph g = FullRecord().ToNrbf();
  auto& guns = std::get<NrbfClassObject>(g.objects[membersOf(g)[4].ObjectIndex()]);
  auto& items = std::get<NrbfArrayObject>(g.objects[guns.members[0].ObjectIndex()]);
  // The length and the count have to agree, while the values stay the few the array already had.
  items.lengths = {0x7FFFFFFF};
  items.count = 0x7FFFFFFF;
  // Equal to the claimed capacity, so a check of count against capacity does not catch it; the
  // first empty slot, after the seven guns, must.
  guns.members[1] = NrbfValue::Int32(0x7FFFFFFF);
  auto bytes = NrbfWriter::Write(g);
  ASSERT_TRUE(bytes.Ok()) << bytes.Error();
  EXPECT_LT(bytes->size(), 6000u);
  auto r = PlayerDataSerializeable::Deserialize(bytes.Value());
  EXPECT_FALSE(r.Ok());
}

// Every cut of a valid file and random damage give an error or a record, never a crash (the
// sanitizer build makes any bad read fatal).
TEST(PlayerDataSerializeable, SurvivesTruncationAtEveryOffsetAndRandomDamage) {
  const std::vector<uint8_t> file = FullRecord().Serialize();
  // Runs from the empty input up to one byte short of the whole file.
  for (size_t n = 0; n < file.size(); ++n) {
    auto r = PlayerDataSerializeable::Deserialize(std::span(file.data(), n));
    EXPECT_FALSE(r.Ok()) << "cut at " << n;
  }
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = file;
    const int flips = 1 + static_cast<int>(rng() % 4);
    // Flips one bit at a time. Two flips may hit the same bit and cancel out, which leaves the
    // file as it was.
    for (int i = 0; i < flips; ++i) damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    if (PlayerDataSerializeable::Deserialize(damaged).Ok()) ++accepted;
  }
  // A flipped bit inside a number can still leave a readable record, so the test asks only that at
  // least one round is refused.
  EXPECT_LT(accepted, 3000);
}

TEST(PlayerDataSerializeable, DefaultsCopyTheComponentLists) {
  const PlayerDataSerializeable r = FullRecord();
  EXPECT_EQ(r.PlayerGold, 250);
  EXPECT_EQ(r.PlayerCash, 40);
  EXPECT_EQ(r.StarsList->size(), 20u);
  ASSERT_EQ(r.gunsList->size(), 7u);
  EXPECT_EQ((*r.gunsList)[2], (PlayerItemData{2, "Gun 2", 200, true, false}));
  EXPECT_EQ(r.characterTopList->size(), 2u);
  EXPECT_TRUE(r.characterHatList.has_value());
  EXPECT_TRUE(r.characterHatList->empty());
  EXPECT_EQ((*r.envioronmentList)[1], (PlayerEnvironment{2, 3000, true}));
  // FullRecord leaves these four counts alone, so their sum comes from the record's own starting
  // values.
  EXPECT_EQ(r.machineGunCount + r.arrowCount + r.airStrikeCount + r.rpgCount, 8);
}

TEST(PlayerDataSerializeable, IncrementDataAppendsNewDefaultGunsAndLiftsZeroLevels) {
  // The record knows five guns while the defaults below offer seven, as when guns are added after
  // a player's first start.
  PlayerDataSerializeable r = PlayerDataSerializeable::FromDefaults(100, 100, 20, Guns(5), {}, {}, {}, {});
  (*r.gunsList)[0].isSelected = true;
  r.LastUnlockedLevel_FlyingMode = 0;
  r.currentSelectLevel_ExpertMode = -3;
  r.LastUnlockedLevel_Mode2 = 0;
  std::vector<DataContainer> seven = Guns(7);
  // A newly added gun must not arrive selected, or the record would have two selected guns beside
  // each other.
  seven[6].isSelected = true;
  ASSERT_TRUE(r.ApplyIncrementData(seven));
  ASSERT_EQ(r.gunsList->size(), 7u);
  EXPECT_EQ((*r.gunsList)[5], (PlayerItemData{5, "Gun 5", 500, true, false}));
  EXPECT_FALSE((*r.gunsList)[6].isSelected);
  EXPECT_TRUE((*r.gunsList)[0].isSelected);
  EXPECT_EQ(r.LastUnlockedLevel_FlyingMode, 1);
  EXPECT_EQ(r.currentSelectLevel_ExpertMode, 1);
  // The lift to 1 does not reach this level, which keeps its 0.
  EXPECT_EQ(r.LastUnlockedLevel_Mode2, 0);

  // Without a gun list there is nothing to append to, and the call reports that by returning
  // false.
  PlayerDataSerializeable noGuns;
  EXPECT_FALSE(noGuns.ApplyIncrementData(seven));
}

}  // namespace
