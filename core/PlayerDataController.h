#pragma once
// The persistent holder of the live player record: the first controller created loads the save file
// (or builds and saves a default record) and lives on across scene loads; every subsystem changes
// `playerData` in place and calls Save(). It also carries editor data the menus and start-up share.
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "levels/ZRLevelDetails.h"

class PlayerDataController : public engine::Component {
  ENGINE_COMPONENT(PlayerDataController)
 public:
  /// Loads before the other creation steps of its scene, which may read the record.
  static constexpr int ExecutionOrder = -1000;
  /// Seconds before a failed save (other than a full disk) is tried again.
  static constexpr float kSaveRetrySeconds = 5.0f;

  /// The holder: the first controller created; absent until then.
  static inline engine::Ref<PlayerDataController> Instance;

  PlayerDataSerializeable playerData;                 ///< the live record (meaningful on the holder only)
  engine::Ref<engine::Node> defaultPlayerDataObject;  ///< carries the PlayerData defaults component
  std::vector<ZRLevelDetails> levelDetails;           ///< per level, index = level number - 1
  std::vector<std::string> ListOfAnimalSprites;       ///< picture name per ENEMY_AI value
  std::vector<std::string> tempLevelIcons;            ///< picture names of the chapter map's level buttons

  /// The save file: the data folder followed by "/GameStatebunker.Gd".
  static std::string SaveFilePath();

  /// Reads the save file into `playerData`; a missing, damaged or foreign file gives a fresh default
  /// record, saved at once.
  void Load();
  /// Brings a loaded record up to date (new default guns appended, mode levels of 0 or less made 1);
  /// nothing is saved. False when the record cannot be brought up to date (no gun list).
  bool HandleIncreamentData();
  /// Writes the whole record, replacing the file atomically. A full disk is logged, sets the in-memory
  /// campaign progress to MAX_LEVELS and sends "DiskFull"; other failures try again after 5 s, with
  /// at most one retry pending. A record the same as the one this controller last wrote, while the
  /// file still holds it, is not written again.
  void Save();

  /// The details of level `levelNumber` (1-based), or nullptr when the list has no such entry.
  const ZRLevelDetails* LevelDetails(int levelNumber) const;
  /// True for the holder; a later controller stays idle.
  bool IsHolder() const { return Instance.Get() == this; }

  void OnCreate() override;

  static void RegisterMethods(engine::MethodTable& m);

 private:
  void LoadSaveDeafultData();
  // The bytes this controller last wrote to the save file, and where: the menus save on each screen,
  // mostly with nothing changed, and each write waits for the device twice.
  std::vector<uint8_t> written_;
  std::string writtenPath_;
  /// The defaults component, or nullptr (logged) when the scene lacks it.
  const PlayerData* Defaults() const;
};
