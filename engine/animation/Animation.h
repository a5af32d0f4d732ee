#pragma once
// Animation: a clip player. It holds clips by name and plays one at a time in game time; a clip that
// does not loop stops at its end. Clip events call methods by name on the node, as the Animator's do.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

/// Play state of one clip of a player.
struct AnimationState {
  AnimationClipRef clip;
  float time = 0;   ///< seconds into the clip (loops counted)
  float speed = 1;
  bool playing = false;

  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const { return clip && clip->length > 0 ? time / clip->length : 0; }
  const std::string& name() const { return clip->name; }
};

class Animation : public Component {
  ENGINE_COMPONENT(Animation)
 public:
  std::string clip;               ///< the clip Play() without a name plays
  bool playAutomatically = true;  ///< plays `clip` each time the player is enabled
  bool unscaledTime = false;      ///< advance by real time instead of game time

  /// Adds (or replaces) a clip under its name.
  void AddClip(AnimationClipRef newClip);
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  /// Seconds of a clip; 0 when there is none of that name.
  float GetClipLength(std::string_view name) const;
  /// Starts a clip from its beginning and stops the others; false (and a warning) when unknown.
  bool Play(std::string_view name);
  bool Play() { return Play(clip); }
  /// Fades are not blended: CrossFade plays the clip at once.
  bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  /// Puts a clip back to its start without changing whether it plays.
  void Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  /// The state of a clip, or nullptr.
  AnimationState* operator[](std::string_view name);
  const AnimationState* operator[](std::string_view name) const;

  /// Advances the playing clip by `deltaSeconds` and fires its events (the host calls it each frame).
  void Evaluate(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

  static void RegisterMethods(MethodTable& m);

 private:
  AnimationState* Find(std::string_view name);
  void PlayNamed(std::string name) { name.empty() ? Play() : Play(name); }
  void StopAll() { Stop(); }
  std::vector<AnimationState> states_;
  bool justStarted_ = false;  // events at the start of the playing clip are still due
  uint64_t generation_ = 0;   // bumps on every Play/Stop, so events stop at a jump
};

}  // namespace engine
