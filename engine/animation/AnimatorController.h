#pragma once
// The state machine an Animator runs, as data: parameters, layers, states and transitions. Content
// builds one per character kind and shares it between every animator that uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode {
  If,        ///< bool or trigger is set
  IfNot,     ///< bool or trigger is clear
  Greater,   ///< float or int above the threshold
  Less,      ///< float or int below the threshold
  Equals,    ///< int equal to the threshold
  NotEqual,  ///< int not equal to the threshold
};

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  ///< source state; empty: any state of the layer
  std::string to;
  std::vector<AnimatorCondition> conditions;  ///< all must hold
  bool hasExitTime = false;
  float exitTime = 1;  ///< normalized time of the source at which the transition may start
  float duration = 0;  ///< seconds of cross-fade
  float offset = 0;    ///< normalized time the destination starts at
  bool canTransitionToSelf = false;  ///< for any-state transitions: may restart the current state

  AnimatorTransition& When(ConditionMode mode, std::string parameter, float threshold = 0);
  AnimatorTransition& If(std::string parameter) { return When(ConditionMode::If, std::move(parameter)); }
  AnimatorTransition& IfNot(std::string parameter) { return When(ConditionMode::IfNot, std::move(parameter)); }
  AnimatorTransition& ExitTime(float normalized);
  AnimatorTransition& Duration(float seconds);
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1;  ///< seconds of the state's clip at speed 1
  float speed = 1;
  bool loop = true;
  std::string speedParameter;  ///< float parameter multiplying the speed; empty: none
  Vec3 rootVelocity;           ///< metres per second in local axes moved while root motion is applied
  std::vector<AnimationEvent> events;

  AnimatorState& Event(float normalizedTime, std::string method, MethodArg arg = {});
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  bool ikPass = true;        ///< the animator's node gets OnIKPass(layer) for this layer
  std::string defaultState;  ///< empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  AnimatorState& AddState(std::string name, float lengthSeconds = 1, bool loop = true, float speed = 1);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  /// A transition from whichever state plays.
  AnimatorTransition& AddAnyStateTransition(std::string to) { return AddTransition({}, std::move(to)); }
  /// Index of a state by name, or -1.
  int FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorController& Float(std::string name, float value = 0);
  AnimatorController& Int(std::string name, int value = 0);
  AnimatorController& Bool(std::string name, bool value = false);
  AnimatorController& Trigger(std::string name);
  AnimatorLayer& AddLayer(std::string name);
  /// The parameter with this name, or nullptr.
  const AnimatorParameter* FindParameter(std::string_view name) const;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

/// The id of a parameter or state name (what Animator::StringToHash gives).
int AnimatorHash(std::string_view name);

}  // namespace engine
