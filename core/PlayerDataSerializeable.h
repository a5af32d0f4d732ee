#pragma once
// The player's whole progress: one record, kept live by the player-data holder and written whole to
// the save file. The members are the file's members, in the file's order, under the file's names.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/DataContainer.h"
#include "core/NrbfGraph.h"
#include "core/PlayerEnvironment.h"
#include "core/PlayerEnvironmentDefaultData.h"
#include "core/PlayerItemData.h"
#include "core/Result.h"

struct PlayerDataSerializeable {
  int32_t PlayerGold = 100;                  ///< gold
  int32_t PlayerCash = 100;                  ///< second currency
  int32_t Rank = 1;                          ///< player rank (+1 per level-up reward)
  int32_t xpoints = 0;                       ///< kept in the file, unused by the game
  std::optional<std::vector<PlayerItemData>> gunsList;             ///< guns (absent until built)
  std::optional<std::vector<PlayerItemData>> characterTopList;     ///< outfits (tops)
  std::optional<std::vector<PlayerItemData>> characterBottomList;  ///< bottoms
  std::optional<std::vector<PlayerItemData>> characterHatList;     ///< hats
  std::optional<std::vector<int32_t>> StarsList;                   ///< one entry per level
  std::optional<std::vector<PlayerEnvironment>> envioronmentList;  ///< index = environment id - 1
  int32_t CurrentSelectedPrimaryGun = 0;     ///< index in `gunsList`
  int32_t CurrentSelectedSecondaryGun = 1;   ///< index in `gunsList`
  int32_t SelectedVehicle_temp = 0;          ///< index of the gun being bought
  int32_t selectedSkin = 0;                  ///< index in `characterTopList`
  int32_t selectedArrow = 0;                 ///< index in `characterBottomList`
  int32_t SelectedHat = 0;                   ///< index in `characterHatList`
  int32_t CurrentMode = 1;                   ///< read by the indicator controller
  int32_t CurrentEnvironment = 1;            ///< chosen environment id
  int32_t SelectedControl = 0;               ///< kept in the file, unused by the game
  bool isSoundOn = true;                     ///< sound setting (master volume 1 or 0)
  bool isPromoClicked = false;               ///< kept in the file, unused by the game
  int32_t currentSelectLevel_Mode2 = 1;      ///< selected level of the second mode
  int32_t currentSelectLevel_Mode3 = 1;      ///< selected level of the third mode
  int32_t currentSelectLevel = 1;            ///< selected campaign level (the start-up opens it)
  int32_t currentSelectLevel_ExpertMode = 1;     ///< selected expert level
  int32_t currentSelectLevel_FlyingMode = 1;     ///< selected flying level
  int32_t currentSelectLevel_UnderWaterMode = 1; ///< selected underwater level
  int32_t BestKill = 0;                      ///< best survival kill count
  bool isRateUSDone = false;                 ///< the rate prompt was answered
  bool isControlTutorialDone = false;        ///< kept in the file, unused by the game
  bool buyShotgunTutorial = false;           ///< set when the shotgun is unlocked on level selection
  bool secondModeUnlockCongrats = false;     ///< second-mode congratulation shown
  bool firstTimeTutorial = false;            ///< menu hints show while false
  int32_t LastUnlockedLevel_Mode2 = 1;       ///< last unlocked level of the second mode
  int32_t LastUnlockedLevel_Mode3 = 1;       ///< last unlocked level of the third mode
  int32_t LastUnlockedLevel_Mode1 = 1;       ///< campaign progress
  int32_t LastUnlockedLevel_ExpertMode = 1;      ///< last unlocked expert level
  int32_t LastUnlockedLevel_FlyingMode = 1;      ///< last unlocked flying level
  int32_t LastUnlockedLevel_UnderWaterMode = 1;  ///< last unlocked underwater level
  int32_t lastTempLvl = 1;                   ///< level offset the wave HUD shows after the campaign
  bool isTapToBuildTutorialDone = false;     ///< island tap-to-build tutorial done
  int32_t machineGunCount = 2;               ///< machine-gun power-up charges
  int32_t arrowCount = 2;                    ///< arrow-strike charges
  int32_t airStrikeCount = 2;                ///< air-strike charges
  int32_t rpgCount = 2;                      ///< rocket charges
  int32_t megaSaleCount = 0;                 ///< kept in the file, unused by the game
  int32_t lastRewardIndex = 0;               ///< which bottle board shows on every third won level
  float BestTime = 0.0f;                     ///< best level time, seconds
  float SensivityValue = 1.0f;               ///< look sensitivity
  bool isHighQuality = false;                ///< quality setting
  bool isRemoveAds = false;                  ///< kept in the file, unused by the game
  bool unlockedAllGuns = false;              ///< kept in the file, unused by the game
  bool unlockedAllLevels = false;            ///< kept in the file, unused by the game
  bool unlockEverything = false;             ///< kept in the file, unused by the game
  bool TestingEnabled = false;               ///< kept in the file, unused by the game
  bool FirstTimeReward = false;              ///< the timed chest's first free opening was offered
  int64_t lastChestOpened = 0;               ///< last timed-chest claim, 100 ns ticks since 1 Jan 0001 (local)
  bool isDeviceChecked = false;              ///< the device class was measured
  bool isHighEndDevice = false;              ///< at least 4000 MB of memory

  bool operator==(const PlayerDataSerializeable&) const = default;

  /// Name written into the save file's library record.
  static constexpr std::string_view kLibraryName = "Ombrelux, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  /// The save file's class names.
  static constexpr std::string_view kClassName = "PlayerDataSerializeable";
  static constexpr std::string_view kItemClassName = "PlayerItemData";
  static constexpr std::string_view kEnvironmentClassName = "PlayerEnvironment";

  /// The file's member names, in the file's order (59).
  static std::vector<std::string_view> MemberNames();

  /// The record as the save file's object graph.
  NrbfGraph ToNrbf() const;
  /// The record held by a graph; fails when the root is another class or a member is missing or of
  /// another type (members the record does not know are ignored; list capacity may exceed the count).
  static Result<PlayerDataSerializeable> FromNrbf(const NrbfGraph& graph);
  /// The save file's bytes.
  std::vector<uint8_t> Serialize() const;
  /// Reads save-file bytes; any damage gives an error text.
  static Result<PlayerDataSerializeable> Deserialize(std::span<const uint8_t> bytes);

  /// A new record from the defaults component's values: its gold and cash, `totalLevels` zeros in
  /// `StarsList`, and the item and environment lists copied in order.
  static PlayerDataSerializeable FromDefaults(int32_t gold, int32_t cash, int32_t totalLevels,
                                              const std::vector<DataContainer>& guns,
                                              const std::vector<DataContainer>& tops,
                                              const std::vector<DataContainer>& bottoms,
                                              const std::vector<DataContainer>& hats,
                                              const std::vector<PlayerEnvironmentDefaultData>& environments);
  /// Brings a loaded record up to date: appends the default guns beyond the saved gun count (not
  /// selected) and lifts the expert, flying and underwater levels that are 0 or less to 1. False
  /// (record unchanged) when the record has no gun list, which the loader treats as a damaged file.
  bool ApplyIncrementData(const std::vector<DataContainer>& defaultGuns);
};
