#pragma once
// The first-person kit's player: hit points with damage, an optional health drain and the death that
// drops the weapon and fades the screen out; the walk and sprint on a capsule mover; and the zoom,
// opened while the input asks for the scope and closed again on every way out (each reported to
// ZoomClosed with its reason). A game derives from it to plug into the zoom, the death and the fade.
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class KitInput;
class KitLook;
class KitWeapon;
class KitWeaponSlots;

/// Why a zoom ended.
enum class ZoomExit {
  Toggle,        ///< the zoom control closed it
  Released,      ///< the scope request ended (after the zoom delay), or the player moved while prone
  BlockBroken,   ///< a hit broke the block of a weapon whose zoom is a block
  Sprint,        ///< a sprint began
  Cancelled,     ///< the player's actions were cancelled
  WeaponSwitch,  ///< a weapon switch began
  Reload,        ///< a reload began
};

class KitPlayer : public Component {
  ENGINE_COMPONENT(KitPlayer)
 public:
  /// The kit's player: the last one created; absent once its scene is gone.
  static inline Ref<KitPlayer> current;

  float hitPoints = 100;              ///< the player dies below 1
  float maxHitPoints = 100;
  bool showNegativeHitPoints = false; ///< keep hit points below 0 instead of clamping them to 0
  float healthDrainPerSecond = 0;     ///< hit points lost per second of game time (0: none)
  bool zoomed = false;                ///< the zoom is open
  float zoomDelay = 0.2f;             ///< seconds a zoom stays open at least once the scope request ends
  float blockRecoverySeconds = 0.5f;  ///< seconds before a broken block (zoom) can open again
  bool prone = false;                 ///< lying down: moving closes the zoom
  bool paused = false;                ///< held still: no walking, zooming or firing
  bool restarting = false;            ///< the death has begun; input is not read
  bool playerDaed = false;            ///< the weapon dropped at death has left the hands
  float hitMarkerTime = -1;           ///< game time of the player's last hit on a target, seconds
  float walkSpeed = 4;                ///< metres per second
  float sprintSpeed = 6.5f;           ///< metres per second
  Ref<Node> painFadeObj;              ///< red pain flash (its Image's alpha rises on a hit and fades)
  float painFadeSeconds = 0.5f;       ///< seconds the flash takes to fade
  Ref<Node> fadeObj;                  ///< the death fade (an Image faded in to full opacity)
  float fadeSeconds = 1;              ///< seconds of the death fade
  Ref<KitInput> input;                ///< found on the node when not set
  Ref<KitLook> look;                  ///< found among the children when not set
  Ref<KitWeaponSlots> slots;          ///< found among the children when not set

  static void RegisterMethods(MethodTable& m);

  void OnCreate() override;
  /// Health drain, pain flash, walk, sprint and zoom.
  void OnFrame() override;

  /// Takes hit points; below 1 the death begins. A hit on a player already below 1 only clamps to 0.
  void ApplyDamage(float amount);
  /// The same from an attacker (an enemy's shot, or its melee blow when `melee`).
  void ApplyDamage(float amount, Node* attacker, bool melee);
  /// Adds hit points up to maxHitPoints; false when already full.
  bool HealPlayer(float amount);
  /// Ends the zoom: zoomed clears first, then ZoomClosed(why).
  void EndZoom(ZoomExit why);
  /// Cancels sprint and zoom (climbing, using, cut-scenes).
  void CancelActions();
  /// The kit's death (sent by name): the weapon in hand is dropped and the screen fades out.
  void Die();

  bool dead() const { return deathReported_; }
  bool sprinting() const { return sprinting_; }
  bool blocking() const;
  /// The weapon of the slot in hand, or nullptr.
  KitWeapon* WeaponInHand() const;

 protected:
  /// The zoom opened.
  virtual void ZoomOpened() {}
  /// The zoom ended (zoomed is already clear).
  virtual void ZoomClosed(ZoomExit /*why*/) {}
  /// Hit points fell below 1, once: sends "Die" to the player's object.
  virtual void HitPointsGone();
  /// The death fade reached full opacity: the kit restarts the scene.
  virtual void DeathFadeComplete();

 private:
  void ReportDeath();
  void UpdatePainFade();
  void Walk();
  void UpdateZoom();
  Routine FadeOut();

  bool deathReported_ = false;
  bool dying_ = false;
  bool sprinting_ = false;
  bool moving_ = false;
  float zoomStart_ = 0;
  float blockedUntil_ = -1;
  float fallSpeed_ = 0;
};

}  // namespace engine
