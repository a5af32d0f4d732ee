#include "core/PlayerDataController.h"

#include "core/AnalyticsEvents.h"
#include "core/ClaimLedger.h"
#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace {
constexpr const char* kFileName = "/GameStatebunker.Gd";
}  // namespace

void PlayerDataController::RegisterMethods(engine::MethodTable& m) {
  m.Add("Save", &PlayerDataController::Save);
  m.Add("Load", &PlayerDataController::Load);
}

std::string PlayerDataController::SaveFilePath() { return engine::Storage::DataFolder() + kFileName; }

void PlayerDataController::OnCreate() {
  if (Instance) return;  // a later controller stays idle: it neither loads nor replaces the holder
  Instance = this;
  Load();
  ClaimLedger::Recover(*this);  // a claim the last run was stopped inside of
  engine::KeepAcrossScenes(&node());
}

const PlayerData* PlayerDataController::Defaults() const {
  const PlayerData* defaults = defaultPlayerDataObject ? defaultPlayerDataObject->GetComponent<PlayerData>() : nullptr;
  if (!defaults) engine::Log::Error("PlayerDataController: defaultPlayerDataObject carries no PlayerData; using built-in defaults");
  return defaults;
}

const ZRLevelDetails* PlayerDataController::LevelDetails(int levelNumber) const {
  if (levelNumber < 1 || levelNumber > static_cast<int>(levelDetails.size())) return nullptr;
  return &levelDetails[static_cast<size_t>(levelNumber - 1)];
}

void PlayerDataController::Load() {
  const std::string path = SaveFilePath();
  if (!engine::Storage::Exists(path)) {
    LoadSaveDeafultData();
    return;
  }
  engine::Log::Info("Path ", path);
  std::vector<uint8_t> bytes;
  if (auto error = engine::Storage::ReadAll(path, bytes)) {
    engine::Log::Warning("Save file unreadable (", error->message, "); starting a new record");
    LoadSaveDeafultData();
    return;
  }
  auto record = PlayerDataSerializeable::Deserialize(bytes);
  if (!record) {
    engine::Log::Warning("Save file damaged (", record.Error(), "); starting a new record");
    LoadSaveDeafultData();
    return;
  }
  playerData = std::move(record).Value();
  if (!HandleIncreamentData()) {
    engine::Log::Warning("Save file has no gun list; starting a new record");
    LoadSaveDeafultData();
  }
}

bool PlayerDataController::HandleIncreamentData() {
  const PlayerData* defaults = Defaults();
  return playerData.ApplyIncrementData(defaults ? defaults->gunsItemData : std::vector<DataContainer>{});
}

void PlayerDataController::LoadSaveDeafultData() {
  const PlayerData fallback;
  const PlayerData* d = Defaults();
  if (!d) d = &fallback;
  playerData = PlayerDataSerializeable::FromDefaults(d->PlayerGold, d->PlayerCash, d->TotalLevels, d->gunsItemData,
                                                     d->topItemData, d->bottomItemData, d->hatItemData,
                                                     d->envioronmentList);
  Save();
}

void PlayerDataController::Save() {
  if (!IsHolder()) {
    // An idle controller holds no record; writing it would replace the player's progress.
    engine::Log::Warning("PlayerDataController: Save on a controller that is not the holder ignored");
    return;
  }
  const std::vector<uint8_t> bytes = playerData.Serialize();
  const std::string path = SaveFilePath();
  if (path == writtenPath_ && bytes == written_) {
    // What this controller wrote and flushed last time, if the file still holds it (nothing else
    // removed or changed it since), is already safe on the device.
    std::vector<uint8_t> onDisk;
    if (!engine::Storage::ReadAll(path, onDisk) && onDisk == bytes) {
      CancelCalls("Save");
      return;
    }
  }
  const engine::FileStatus status = engine::Storage::ReplaceAtomically(path, bytes);
  if (!status) {
    written_ = bytes;
    writtenPath_ = path;
    CancelCalls("Save");  // this save wrote what a pending retry would have written
    return;
  }
  if (status->code == engine::FileErrorCode::DiskFull || status->message.find("Disk full") != std::string::npos) {
    engine::Log::Error("Disk is full. Unable to save the file.");
    playerData.LastUnlockedLevel_Mode1 = MConstants::MAX_LEVELS;
    AnalyticsEvents::Send("DiskFull");
    return;
  }
  engine::Log::Error("Unable to save the file (", status->message, "); trying again in ", kSaveRetrySeconds, " s");
  // One pending retry carries every failed save: it writes the record as it is when it runs.
  if (!HasPendingCall("Save")) CallLater("Save", kSaveRetrySeconds);
}
