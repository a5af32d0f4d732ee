#pragma once
// The built-in player of `ombrelux play`: it plays the game the way a person at the phone would.
// In a wave level it waits for the crosshair to find an enemy, holds "Zoom" a little over the
// sniper's one second and lets go to fire; a sniper crosshair that is off the enemy it steers by hand
// first (holds "Zoom", waits out the hold time, pushes the stick toward the enemy on screen, lets go
// on target); once a level, a few shots in, it taps a power-up button (a gun, or a strike that it then
// waits out). In a first-person hunt it taps the briefing's begin button, picks a gunner that has it
// in its sights unless an animal is charging at it, else the animal charging at it or the one nearest
// its view, else a gunner still guarding the level, turns the view after it with the look pad, holds "Fire" to
// bring the scope up once the animal is near the crosshair and lets go to shoot once the crosshair
// sits on it; it switches the thermal view on before the scope at night, reloads between targets,
// asks for a video refill of its guns twice a level at the out-of-ammunition dialog, then gives the
// level up. In survival it does the same, but shoots first at what threatens it: the nearest bomber
// running at it or animal charging at it, then a gunner, drone or helicopter that has it in sight, and
// only then the stage's animals; it holds its fire while it is walked to the next stage point. At a
// level's end it taps through the level-end screens, each control once (no-thanks or claim on the
// reward gauge, next level, or continue after a loss). In the menu scene it first visits the armory
// and buys, with gold, the cheapest next gun or outfit piece it can afford (which equips it), then taps
// the campaign's play button, or takes the mode and level screens into the level of the mode it plays
// (AutoplayerMenus.cpp). It reads the game only to decide, as a person reads
// the screen, and acts only through buttons, axes and clicks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "core/MConstants.h"
#include "engine/input/AutoplayDriver.h"

class AnimalController;
class MainMenuManager;
class FirstPersonPlayer;
class FirstPersonWeapon;
class ZRCrossHairController;

class Autoplayer : public engine::AutoplayDriver {
 public:
  /// Seconds "Zoom" is held for a sniper shot: the rifle fires on release after more than 1 s.
  static constexpr double kSniperHoldSeconds = 1.25;
  /// Seconds "Zoom" is held while a power-up gun (machine gun) is in hand: it fires while held.
  static constexpr double kPowerUpHoldSeconds = 2.0;
  /// Seconds of a quick tap of "Zoom" that fires again while the scope is still up.
  static constexpr double kTapSeconds = 0.1;
  /// A person's pause between two taps or shots, seconds.
  static constexpr double kReactionSeconds = 0.4;
  /// Shots fired in a level before a power-up is tried.
  static constexpr int kShotsBeforePowerUp = 3;
  /// Shots with a power-up gun before going back to the primary gun.
  static constexpr int kPowerUpShots = 2;
  /// Screen pixels between the crosshair and the enemy's chest at which a person lets the shot go.
  static constexpr float kOnTargetPixels = 40.0f;
  /// Screen pixels between a hand-steered crosshair and the enemy's chest at which the shot is let go.
  static constexpr float kAimPixels = 4.0f;
  /// Real seconds "Zoom" is held before the stick is trusted to move the crosshair (its hold time is 1 s).
  static constexpr double kAimHoldSeconds = 1.1;
  /// Real seconds of steering after which a person gives up and lets the shot go where it is.
  static constexpr double kAimGiveUpSeconds = 8.0;
  /// Real seconds a person waits after letting go for the scope to close (the rifle zooms out 1 s
  /// after a release).
  static constexpr double kScopeCloseSeconds = 1.2;
  /// Seconds "Fire" is held at least before a hunting shot is let go: the scope opens after 0.3 s and a
  /// release after more than 0.5 s shoots.
  static constexpr double kHuntHoldSeconds = 0.6;
  /// Real seconds the scope stays up without a shot before a person takes it down and tries again.
  static constexpr double kHuntGiveUpSeconds = 6.0;
  /// Video refills a person asks for in one level before giving up at the out-of-ammunition dialog.
  static constexpr int kHuntRefillsPerLevel = 2;
  /// Share of the angle to the animal that one frame's push of the look pad asks the view to turn.
  static constexpr float kHuntSteerGain = 0.35f;
  /// Node path of the menu scene's campaign play button.
  static constexpr std::string_view kPlayButtonPath = "Canvas/Menus/MainMenu/Tabs/CampaignTab/PlayButton";

  /// What the player has done so far.
  struct Counters {
    int64_t shots = 0;       ///< zoom holds released at a target
    int64_t powerUps = 0;    ///< power-up buttons tapped
    int64_t endTaps = 0;     ///< level-end buttons tapped
    int64_t menuTaps = 0;    ///< menu play-button taps
    int64_t briefings = 0;   ///< briefing begin-button taps
    int64_t reloads = 0;     ///< reload-button taps
    int64_t thermal = 0;     ///< thermal-button taps
    int64_t refills = 0;     ///< out-of-ammunition video refills asked for
  };

  /// `seed` picks which power-up a level tries (it never draws from the game's random generator).
  explicit Autoplayer(uint64_t seed = 0);

  const Counters& counters() const { return counters_; }

  /// One purchase in the armory.
  struct Purchase {
    std::string item;  ///< the item's name
    std::string kind;  ///< "gun", "top", "bottom" or "hat"
    int32_t price = 0;
  };
  const std::vector<Purchase>& purchases() const { return purchases_; }
  /// One line on the armory visits and what was bought ("armory: visited 2 times, bought ...").
  std::string DescribePurchases() const;
  /// The mode whose levels the menus are taken into (the campaign by default). `lockedWayIn` runs once
  /// per visit of the menu when the menus' way into the mode is still locked to the player.
  void SetMode(MConstants::GAME_MODES mode, std::function<void()> lockedWayIn);

 protected:
  void Decide(engine::Engine& engine) override;

 private:
  void PlayLevel();
  void FinishLevel();
  bool TapOnce(std::string_view name);
  void UseMenu();
  bool TryPowerUp();
  bool OnTarget(const ZRCrossHairController& crosshair) const;
  void StartAiming();
  void SteerAim(const ZRCrossHairController* crosshair);
  void StopAiming();
  ZRCrossHairController* Crosshair();
  uint64_t NextRandom();

  // The menus (AutoplayerMenus.cpp): true while the armory or the way into the mode takes the player's
  // hands this frame.
  bool UseMenus();
  bool ShopInArmory();
  bool EnterModeFromMenu();

  // What the view follows and shoots at: the target, the point aimed at, and whether the crosshair on
  // any hunted animal will do (an animal in the way of the shot takes it just as well).
  struct Mark {
    engine::Node* target = nullptr;
    engine::Vec3 aim;
    bool anyAnimal = false;
  };
  // The best target by what a person sees (AutoplayerSurvival.cpp): of those in sight, the nearest
  // of the bombers and animals coming for the player, then of the gunners that have him in sight, then
  // of the rest; `unseenGunners` counts the gunners that do not see him among the rest.
  struct Threat {
    engine::Node* target = nullptr;
    engine::Vec3 aim;
    bool pressing = false;  // it comes for the player or has him in its sights
  };
  Threat ChooseThreat(bool unseenGunners);

  // The first-person hunt (AutoplayerHunt.cpp).
  static FirstPersonPlayer* HuntPlayer();
  void PlayHunt(FirstPersonPlayer& player);
  bool UseBriefing();
  float BeyondReach(float bearingYaw) const;
  Mark ChooseHuntMark();
  AnimalController* ChoosePrey();
  float SteerAt(engine::Vec3 aim);
  void ShootAt(FirstPersonPlayer& player, const Mark& mark);
  void SteerShot(FirstPersonPlayer& player, const Mark& mark, const FirstPersonWeapon* gun);
  void StopScoping(bool keepShot);

  // Survival (AutoplayerSurvival.cpp): the hunt's shot at whatever threatens the player first.
  void PlaySurvival(FirstPersonPlayer& player);

  // The first-person hunt's state.
  struct Bearing {
    float yaw = 0;
    float pitch = 0;
  };
  double scopeSince_ = -1;               // real time "Fire" went down; < 0: no finger on it
  engine::Ref<engine::Node> threat_;     // the target the view follows
  engine::Ref<AnimalController> prey_;   // the animal the hunt follows among the animals
  Bearing preyBearing_;                  // where it stood from the view at the last frame
  double preyLastAt_ = -1;
  Bearing viewFacing_;                   // where the view faced when its turning was last checked
  double viewCheckAt_ = -1;
  struct Reach {
    float left = 0;   // bearing of the view at the left edge of its turn, degrees
    float right = 0;
    bool leftKnown = false;
    bool rightKnown = false;
  };
  Reach reach_;                          // how far the view has been seen to turn in this level
  engine::Ref<FirstPersonPlayer> huntPlayer_;  // the player the reach belongs to
  double lastShotAt_ = -1;               // real time of the last hunting shot
  double briefingSeenAt_ = -1;           // real time the begin button was first seen
  int refillsThisLevel_ = 0;             // video refills asked for in this level

  // The menus' state.
  MConstants::GAME_MODES mode_ = MConstants::GAME_MODES::MODE1;
  std::function<void()> lockedWayIn_;
  engine::Ref<MainMenuManager> visitedMenu_;  // the menu scene's manager of the current visit
  double visitAt_ = -1;                      // real time the visit began
  bool armoryDone_ = false;                   // the armory has been visited on this visit
  bool modeEntered_ = false;                  // the way into the mode has been taken on this visit
  int armorySteps_ = 0;                       // taps in the armory on this visit (a bound on them)
  int armoryVisits_ = 0;
  std::vector<Purchase> purchases_;

  Counters counters_;
  uint64_t random_;
  engine::Ref<ZRCrossHairController> crosshair_;
  int32_t level_ = -1;          // level number the per-level counts below belong to
  int shotsThisLevel_ = 0;
  int powerUpShotsLeft_ = 0;    // > 0: a power-up gun is in hand
  bool powerUpTried_ = false;
  double aimPressedAt_ = -1;    // real time "Zoom" went down for a hand-steered shot; < 0: not steering
  double endSeenAt_ = -1;       // real time the level-end screens were first seen; < 0: not at an end
  double paidAt_ = -1;          // real time of the pay tap at this level end; < 0: none yet
  std::vector<engine::Ref<engine::Node>> endTapped_;  // controls tapped at this level end
  double menuSeenAt_ = -1;      // real time the menu's play button was first seen
  double playTappedAt_ = -1;    // real time of the last play tap
};
