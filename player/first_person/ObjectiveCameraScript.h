#pragma once
// The camera that shows a hunting level's target animals before play: each time it is switched on it
// takes its place for the mode and scene, and when it starts it shows the model of every species the
// level asks for.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class Level;
class ThermalNightVisionImageEffect;

class ObjectiveCameraScript : public engine::Component {
  ENGINE_COMPONENT(ObjectiveCameraScript)
 public:
  /// The scene's objective camera; set when it starts.
  static inline engine::Ref<ObjectiveCameraScript> instance;

  engine::Ref<ThermalNightVisionImageEffect> infraredScript;  ///< the camera's thermal view
  engine::Ref<engine::Node> organsCamera;
  engine::Ref<engine::Node> buffalo;
  engine::Ref<engine::Node> cheetah;
  engine::Ref<engine::Node> cheetahBlack;
  engine::Ref<engine::Node> crocodile;
  engine::Ref<engine::Node> elephant;
  engine::Ref<engine::Node> gazelle;
  engine::Ref<engine::Node> gazelleDotted;
  engine::Ref<engine::Node> hipppo;
  engine::Ref<engine::Node> hyena;
  engine::Ref<engine::Node> lion;
  engine::Ref<engine::Node> rhino;
  engine::Ref<engine::Node> wildbeast;
  engine::Ref<engine::Node> wolf;
  engine::Ref<engine::Node> zebra;
  engine::Ref<engine::Node> duck;
  engine::Ref<engine::Node> eagle;
  engine::Ref<engine::Node> owl;
  engine::Ref<engine::Node> seagull;
  engine::Ref<engine::Node> Spinosaurus;
  engine::Ref<engine::Node> Trex;
  engine::Ref<engine::Node> Triceratops;
  engine::Ref<engine::Node> Velociraptor;
  engine::Ref<engine::Node> Ankylosaurus;
  bool infraredMission = false;  ///< the level uses the thermal view

  /// Places the camera for the mode and the active scene.
  void OnEnable() override;
  /// Shows the target species of the level being played.
  void OnFirstFrame() override;

 private:
  const Level* PlayedLevel() const;
};
