#pragma once
// The island game's scene controller ("Island_Env"): a row of islands built object by object while
// the player holds the build button and spends gold. The gold drains while the button is held; the
// object being built fills up and, once full, the next one starts; a completed island unlocks the next.
// The gold in hand is the record's gold: what is spent reaches the record whenever an object's
// progress is stored (and when the scene is left, whichever way), so leaving never refunds gold whose
// building was kept.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/rendering/Material.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Label;
class UiParticleEffect;
}  // namespace engine
class Island;
class IslandObjectToReveal;

class IslandBuildController : public engine::Component {
  ENGINE_COMPONENT(IslandBuildController)
 public:
  /// Share of the gold drain and build speed applied per second.
  static inline float OverAllSpeedFactor = 0.75f;
  static constexpr const char* kFirstTimeDone = "IsFirstTimeDone";
  /// Gold in hand in a scene started without a player record.
  static constexpr double kGoldWithoutRecord = 1000;
  /// Seconds from a press to the object building, and from a release to the object idling.
  static constexpr float kHoldDelay = 1.0f;
  /// Seconds from an island's completion to the view moving on.
  static constexpr float kNextIslandDelay = 5.0f;

  static inline engine::Ref<IslandBuildController> Instance;

  std::vector<engine::Ref<Island>> islandsList;  ///< in play order
  engine::Ref<Island> currentIsland;
  int currentItem = 0;                ///< index of the island in view
  engine::Ref<engine::Node> targetMain;  ///< moved along x to bring an island into view
  float speed = 1;
  bool isStart = true;

  double goldAmmount = 0;   ///< the gold in hand (whole gold stays exact at any amount)
  double lastGold = 0;      ///< the amount the gold bar is measured against
  float decrementRate = 10;  ///< gold per second while building
  int32_t freeGoldToAd = 500;
  bool consumeCoins = false;
  bool isDown = false;

  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Label> goldText;
  engine::Ref<engine::Label> percentageTex;
  engine::Ref<engine::Node> percentageObject;
  engine::Ref<engine::Node> canvasRect;
  engine::Ref<engine::Node> btnFreeGold, btnBuild, btnNext, btnPrev, btnHome;
  engine::Ref<engine::Node> BuildComplete;
  engine::Ref<engine::Node> highlighterImage;
  engine::Ref<engine::Node> noVideoPopup;
  engine::Ref<engine::Node> confettiObject;
  engine::Ref<engine::Node> tutorial;
  engine::Ref<engine::Node> tutorialAnim;
  engine::Ref<engine::Animator> bgAnimator;
  engine::Ref<engine::UiParticleEffect> particle3d;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> popSoundEffect;
  engine::MaterialRef blackMaterial;
  std::string menuSceneName = "UIScene";

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// Takes the record's gold, finds the island to build and sets up the view.
  void OnFirstFrame() override;
  /// Drains the gold while building.
  void OnFrame() override;
  /// The spent gold reaches the record however the scene goes.
  void OnDestroy() override;

  // Buttons.
  void OnBuildDown();
  void OnBuildUp();
  void OnGetFreeGold();
  void OnRewardSuccess(bool success);
  void OnAddGold();
  /// Writes the gold into the record, saves and loads the menu scene (once).
  void OnExitBtn();
  /// Previous (-1) or next (+1) island.
  void OnIslandSelected(int step);
  /// Sets every island's progress back to its start and clears the island game's own stored keys
  /// (nothing else in the store), then finds the island to build.
  void OnReset();

  void FindIsland();
  void SetCurrentObject(Island* island, bool isOnStart);
  void OnCurrentIslandSellected();
  /// Delayed: the object starts building when the button is still held.
  void SetStateByWait();
  /// Delayed: the button is up and the object idles (its progress stored).
  void SetStopVyWait();
  void OnNextIslandStopForceBully();
  void SetPercentageObject();
  void SetInitialPercentage(int percentage);
  void OnBuildUpdate(int percentage);
  void SetTutorial();
  void OnIslandBuildComplteted(bool done);
  /// Shows the gold in hand (label and bar).
  void SetGoldAmmount();
  double GetGoldAmmount() const { return goldAmmount; }
  /// A world point as a local point of `canvasRect` through the main camera.
  engine::Vec3 GetCanvasPosition(const engine::Vec3& world) const;
  void SendEvent(const std::string& name);
  engine::Routine MoveToPosition(float x, float y, float z);

  /// The gold in hand (whole part) into the record, saved.
  void SaveGold();
  /// The object being built, if any.
  IslandObjectToReveal* CurrentObject() const;

 private:
  bool firstFind_ = true;
  bool leaving_ = false;
};
