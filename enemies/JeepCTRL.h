#pragma once
// An enemy jeep or tank that drives a tweened path with dummy riders on board. It shows a hint to use
// grenades, stops when it comes within 8 m of the player and then lets its real riders off, stops at
// once when a shot hits it, and becomes a wreck that throws its dummy riders off (each a kill) when an
// explosive catches it before it has stopped.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/rendering/Texture.h"

namespace engine {
class MinimapItem;
class RigidBody;
class TweenAnimation;
class TweenPath;
}  // namespace engine

class JeepCTRL : public engine::Component {
  ENGINE_COMPONENT(JeepCTRL)
 public:
  static constexpr float kDetectDistance = 8;      ///< metres from the player at which it stops
  static constexpr float kStopMass = 10000;        ///< kilograms while it rolls to a stop
  static constexpr float kRollOutSeconds = 3;      ///< from the proximity stop to the riders' release
  static constexpr float kAfterReleaseSeconds = 1; ///< the proximity sequence's last wait
  static constexpr float kHintDelay = 1;           ///< seconds from enabling to the hint
  static constexpr float kHintSeconds = 3;         ///< the hint stays this long
  static constexpr float kButtonPulseAfterHint = 2;///< the grenade button pulses this long after the hint
  static constexpr float kTankFreezeDelay = 2;     ///< a tank's body freezes this long after the switch-over
  static constexpr int kWreckLayer = 22;

  std::vector<engine::Ref<engine::Node>> Enemies_Dummies;  ///< ragdoll dummies shown while driving
  std::vector<engine::Ref<engine::Node>> Enemes_AI;        ///< the real riders, off until released
  engine::Ref<engine::TweenPath> pathTween;                ///< drives the vehicle along its path
  std::vector<engine::Ref<engine::TweenAnimation>> Tires;  ///< wheel spins; each tire has a mesh renderer
  engine::Ref<engine::Node> Player;                        ///< the player's object (found on the first frame)
  engine::Ref<engine::MinimapItem> MMIcon;                 ///< the vehicle's minimap icon (found then too)
  engine::Ref<engine::TweenAnimation> GarnadeBtn;          ///< the HUD's grenade button (found then too)
  std::string message = "Use Garnade to Destroy enemies";  ///< hint on the HUD's wave line
  bool IsTank = false;                                     ///< a tank freezes after the switch-over
  bool isJeepTankLevel = false;                            ///< from the first frame until the wreck
  engine::Ref<engine::Node> Body;                          ///< the hull
  engine::TextureRef DestroyableTextures;                  ///< wreck texture of hull and tires

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  /// Starts the grenade hint.
  void OnEnable() override;
  /// Starts the proximity stop once the player is near.
  void OnFrame() override;

  /// Stops the vehicle where it is and lets the real riders off (once; nothing after a wreck).
  void Stop_Jeep_And_Enable_AI();
  /// An explosive caught the vehicle: a wreck, with its dummies thrown off and counted, unless it had
  /// already stopped (then only the hull's texture changes and its body is freed).
  void JeepExplod();
  /// Leaves the vehicle as a wreck with its real riders off and this component switched off.
  void Enable_Ai_Disable_Jeep();
  /// A tank's body stops moving.
  void FreezTank();

  /// The proximity stop has begun (or a wreck put an end to it).
  bool playerDetected() const { return PlayerDetected; }
  /// Stopped with its riders off, or wrecked.
  bool isStoppedOrWrecked() const { return IsjeepExploed; }

 private:
  engine::Routine ShowMessageText();
  engine::Routine dELAYtOJEEB();
  engine::RigidBody* VehicleBody() const;
  void KillDriving();
  void ReleaseRiders();
  void HideIcon();
  static void SetMainTexture(engine::Node* node, const engine::TextureRef& texture);

  bool PlayerDetected = false;
  bool IsjeepExploed = false;
};
