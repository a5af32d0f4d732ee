#pragma once
// The hunting environment cards: an open environment loads its hunting scene at once, in the mode
// chosen before; a locked one offers its unlock when the gold covers the price and otherwise says how
// much is missing. The unlock popup's confirm button pays and loads.
#include "engine/Component.h"
#include "engine/Object.h"

class MainMenuManager;

class EnviornmentSelectionMenu : public engine::Component {
  ENGINE_COMPONENT(EnviornmentSelectionMenu)
 public:
  engine::Ref<MainMenuManager> menuManger;

  static void RegisterMethods(engine::MethodTable& m);

  /// The card of environment `id`: the record's chosen environment becomes `id`; a locked one opens the
  /// unlock or the out-of-cash popup, an open one loads its scene and shows the loading popup. An id
  /// the record has no entry for loads nothing.
  void SelectEnviornMent(int id);
  /// Pays the chosen environment's price (only while it is locked and the gold still covers it), opens
  /// it, saves, and loads it.
  void UnlockEnviornment();

 private:
  MainMenuManager* Menu() const;
  bool loading_ = false;
};
