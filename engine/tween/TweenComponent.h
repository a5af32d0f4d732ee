#pragma once
// Base of the tween components placed in scenes: the common settings, the live tween and its controls.
// The tween is made when the component is first enabled (playing when `autoPlay`, else paused until
// Play), paused while the component is disabled and killed with the component.
#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenComponent : public Component {
 public:
  static void RegisterMethods(MethodTable& m);

  float duration = 1;         ///< seconds per loop
  float delay = 0;            ///< seconds before the first loop
  Ease ease = Ease::OutQuad;
  int loops = 1;              ///< -1: endless
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;       ///< plays when enabled; otherwise waits for Play
  bool autoKill = true;       ///< the tween is removed once complete
  bool ignoreTimeScale = false;
  Ref<Node> target;           ///< the node tweened; this component's own node when empty

  /// The live tween (inert before it is made and after it is killed).
  Tween tween() const { return live_.handle; }
  /// Plays the tween, making it first when it does not exist (never made, killed or removed).
  void Play();
  void Pause();
  /// From the start again (made first when needed).
  void Restart();
  void Complete();
  void Kill();
  /// Makes a new tween from the settings, replacing a live one.
  void CreateTween();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// The tween of the concrete kind, before the common settings are applied.
  virtual Tween Build(Node& node) = 0;
  Node* TargetNode() const;

 private:
  // A copied component (a copied template) starts without a tween of its own.
  struct Live {
    Tween handle;
    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) { return *this; }
  };
  Live live_;
};

}  // namespace engine
