#pragma once
// The persistent holder of the promo record: loads the promo file when created (a missing, damaged
// or foreign file gives the defaults, saved at once) and writes it whole, replacing the file
// atomically, each time a promoted game is clicked.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "services/PromoDataSrialized.h"

class PromoDataController : public engine::Component {
  ENGINE_COMPONENT(PromoDataController)
 public:
  /// The holder; a later one replaces it.
  static inline engine::Ref<PromoDataController> Instance;

  PromoDataSrialized playerData;
  engine::Ref<engine::Node> defaultPlayerDataObject;  ///< carries the PromoData defaults

  /// The data folder followed by "/Promodata.Gd".
  static std::string FilePath();

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void Load();
  /// Writes the record; a failure is logged and the record stays as it is in memory.
  void Save();

 private:
  void LoadDefaults();
};
