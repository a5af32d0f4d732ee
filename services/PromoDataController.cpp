/*
 * Loads the promo record from the data folder into playerData and writes it back whole. A load
 * that fails at any step falls to LoadDefaults, which rebuilds the record from the defaults object
 * and saves it over the file that could not be used. After OnCreate the list is therefore present,
 * though it may be empty.
 */
#include "services/PromoDataController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "services/PromoData.h"

namespace {
constexpr const char* kFileName = "/Promodata.Gd";
}

void PromoDataController::RegisterMethods(engine::MethodTable& m) {
  m.Add("Save", &PromoDataController::Save);
  m.Add("Load", &PromoDataController::Load);
}

std::string PromoDataController::FilePath() { return engine::Storage::DataFolder() + kFileName; }

void PromoDataController::OnCreate() {
  Instance = this;
  Load();
  engine::KeepAcrossScenes(&node());
}

void PromoDataController::Load() {
  const std::string path = FilePath();
  if (!engine::Storage::Exists(path)) {
    LoadDefaults();
    return;
  }
  engine::Log::Info("Path ", engine::Storage::DataFolder(), kFileName);
  std::vector<uint8_t> bytes;
  if (auto error = engine::Storage::ReadAll(path, bytes)) {
    engine::Log::Warning("Promo file unreadable (", error->message, "); using the defaults");
    LoadDefaults();
    return;
  }
  auto record = PromoDataSrialized::Deserialize(bytes);
  // A file can decode well and still carry a null list. That counts as damage too, so playerData
  // is replaced only by a record that has a list.
  if (!record || !record->PromoListList) {
    engine::Log::Warning("Promo file damaged (", record ? "no promo list" : record.Error(), "); using the defaults");
    LoadDefaults();
    return;
  }
  playerData = std::move(record).Value();
}

void PromoDataController::LoadDefaults() {
  playerData = PromoDataSrialized{};
  // Created before the defaults are looked up, so a missing defaults object leaves an empty list
  // and not a null one, which Load would reject in the file saved below.
  playerData.PromoListList.emplace();
  const PromoData* defaults = defaultPlayerDataObject ? defaultPlayerDataObject->GetComponent<PromoData>() : nullptr;
  if (!defaults) engine::Log::Error("PromoDataController: defaultPlayerDataObject carries no PromoData; the list stays empty");
  if (defaults) {
    for (const PromoDataScript& d : defaults->PromoListList) {
      playerData.PromoListList->push_back({d.Id, d.gameLink, d.isPromoClicked});
    }
  }
  Save();
}

void PromoDataController::Save() {
  // A status that tests true carries an error, as with ReadAll in Load.
  const engine::FileStatus status = engine::Storage::ReplaceAtomically(FilePath(), playerData.Serialize());
  if (status) engine::Log::Error("Unable to save the promo file (", status->message, ")");
}
