#pragma once
// One buildable object of an island: a shader value "_Progress" reveals it as it runs from its scene
// value down to `maxValue` while the object is being built. Its progress is stored whenever it goes
// idle, so partial building is kept across visits and restarts.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"

namespace engine {
class Animator;
class Renderer;
}  // namespace engine
class Island;

/// An object's build state (the animator integer "stateId").
enum class STATE : int { IDLE = 0, BUILD = 1, FROM_ZERO = 2 };

class IslandObjectToReveal : public engine::Component {
  ENGINE_COMPONENT(IslandObjectToReveal)
 public:
  /// Share of the speed and of the gold drain applied per second of game time.
  static constexpr float kSpeedFactor = 0.75f;
  /// Seconds an object stays in FROM_ZERO (its pop) before it is idle again.
  static constexpr float kPopSeconds = 0.25f;

  engine::Ref<engine::Node> endTransform;      ///< where the coins fly
  engine::Ref<engine::Node> percentagePoint;   ///< where the percentage label sits
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Renderer> renderer;
  engine::MaterialRef material;
  float progressValue = 0;  ///< the shader's progress
  float maxValue = 1;       ///< the value at which the object is complete
  float speed = 1;
  STATE currentState = STATE::IDLE;
  std::string ObjectName;
  engine::Ref<Island> objectIsland;
  engine::Ref<engine::Node> mainObject;
  float initialValue = 0;   ///< |progressValue| at creation: the start of the build
  engine::Ref<engine::Component> autoMoveAndRotate;      ///< optional idle motion, on once complete
  engine::Ref<engine::Node> objectToEnableOnComplete;    ///< optional

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes its name, its start and its stored progress.
  void OnCreate() override;
  /// Builds while in BUILD.
  void OnFrame() override;
  /// Leaving mid-build (the scene goes): the building paid for so far is stored.
  void OnDisable() override;

  /// True when the object is complete (its "cmp" key); shows what comes with completion.
  bool CheckCompleted();
  /// Enters `state`: IDLE stores the progress; FROM_ZERO returns to idle after kPopSeconds.
  void SetState(STATE state);
  /// Back to idle after the pop (nothing stored).
  void ResetState();
  /// Shows the percentage built so far.
  void SetInitialPercentage();
  /// Percentage built: (|progress| - start) / (|max| - start) × 100, whole part.
  int Percentage() const;
  /// Stores the progress under its "Progress" key.
  void StoreProgress();

  std::string CompletedKey() const;
  std::string ProgressKey() const;

 private:
  std::string IslandName() const;
  void ApplyProgress();
};
