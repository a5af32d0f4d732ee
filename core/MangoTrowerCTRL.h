#pragma once
// Lobs a fruit (13 throws in 20) or a bomb onto a catch point in a spinning arc every `SpawnDuration`
// seconds, the first after 2 s. Each throw is a new copy; it is switched off when its flight ends
// (the fruit by its own MangoCtrl, the bomb by its own DestroyMango half a second before) and the copy
// is destroyed then, its spin with it, so that a long level does not gather thrown copies.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class MangoTrowerCTRL : public engine::Component {
  ENGINE_COMPONENT(MangoTrowerCTRL)
 public:
  static constexpr float kFirstThrowSeconds = 2;
  static constexpr float kSpinSeconds = 2;  ///< one turn about its z axis
  static constexpr float kBombEarlier = 0.5f;

  engine::Ref<engine::Node> Mango;   ///< fruit template
  engine::Ref<engine::Node> Bomb;    ///< bomb template
  engine::Ref<engine::Node> CatchPoint;
  float SpawnDuration = 3;
  float JumHightStart = 2;
  float JumHightEnd = 4;
  float FlightDuration = 2;

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void throwMango();

  /// Throws so far.
  int throws() const { return throws_; }

 private:
  int throws_ = 0;
};
