#pragma once
// Animator: runs an AnimatorController on a node. Each frame, during the host's animation phase, it
// advances every layer's state, fires the animation events the play head crosses (by method name on
// the node's components), follows the first transition whose conditions hold, and then runs the IK pass
// (OnIKPass(layer) on the node's components), which reads the goals recorded by SetIK*/SetLookAt*.
//
// No pose is computed: bones are the child transforms content maps with SetBone, and IK goals are kept
// for whoever reads them.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

/// Humanoid bones content can map to child transforms.
enum class HumanBone {
  Hips, Spine, Chest, UpperChest, Neck, Head, LeftEye, RightEye, Jaw,
  LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
  RightShoulder, RightUpperArm, RightLowerArm, RightHand,
  LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes,
  RightUpperLeg, RightLowerLeg, RightFoot, RightToes,
  Count
};

/// End points IK can pull toward a goal.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };

/// What a layer plays: its current (or, during a cross-fade, source/destination) state.
struct AnimatorStateInfo {
  std::string name;          ///< state name ("" when the layer plays nothing)
  std::string layerName;
  std::string tag;
  int shortNameHash = 0;     ///< AnimatorHash(name)
  int fullPathHash = 0;      ///< AnimatorHash(layer + "." + name)
  float normalizedTime = 0;  ///< passes through the clip: the whole part counts loops
  float length = 0;          ///< seconds of one pass at the state's own speed
  float speed = 1;           ///< the state's speed (times its speed parameter)
  bool loop = false;

  /// True when `stateName` is the state's name or "Layer.State".
  bool IsName(std::string_view stateName) const;
  bool IsTag(std::string_view stateTag) const { return !name.empty() && tag == stateTag; }
};

struct IKGoalState {
  Vec3 position;
  Quat rotation;
  float positionWeight = 0;  ///< 0..1
  float rotationWeight = 0;  ///< 0..1
};

struct LookAtState {
  Vec3 position;
  float weight = 0;      ///< 0..1
  float bodyWeight = 0;
  float headWeight = 1;
  float eyesWeight = 0;
  float clampWeight = 0.5f;
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  /// The controller it runs; assigning another one restarts every layer with its default parameters.
  AnimatorControllerRef runtimeAnimatorController;
  float speed = 1;               ///< multiplies every state's speed
  bool applyRootMotion = false;  ///< states with a root velocity move the node while set
  bool unscaledTime = false;     ///< advance by real time instead of game time
  bool keepStateOnDisable = false;  ///< when false, re-enabling restarts states and parameters

  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Parameters (by name or by StringToHash id). Unknown names are a warning, once per name.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  /// Eases toward `value` over `dampTime` seconds of this frame's `deltaTime`.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  /// Sets a trigger (or a bool of that name) until a transition consumes it.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  bool HasParameter(std::string_view name) const;
  int parameterCount() const;

  // States.
  /// Jumps to a state; layer -1 finds the first layer that has it. Without `normalizedTime` a state that
  /// already plays keeps its time and another starts at 0.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  void Play(int stateHash, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  /// Cross-fades to a state over `normalizedDuration` passes of the current state.
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1, float normalizedOffset = 0);
  /// Cross-fades over `seconds`.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float normalizedOffset = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The destination of a running cross-fade (empty name when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int stateHash) const;
  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  /// Restarts every layer at its default state and every parameter at its default.
  void Rebind();

  // Humanoid bones (mapped in content).
  void SetBone(HumanBone bone, Node* target);
  /// The bone's transform, or nullptr when unmapped or gone.
  Transform* GetBoneTransform(HumanBone bone) const;
  /// True once any bone is mapped.
  bool isHuman() const;

  // IK goals and look-at, kept for the IK pass.
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Index(goal)].position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return ik_[Index(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].rotationWeight; }
  void SetLookAtPosition(const Vec3& position);
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  const LookAtState& lookAt() const { return lookAt_; }
  /// Frame index of the last IK pass (-1: none yet).
  int64_t lastIKPassFrame() const { return lastIKFrame_; }

  /// Metres the root motion moved the node in the last evaluation (world axes).
  Vec3 deltaPosition() const { return deltaPosition_; }
  /// Weight of the clip whose event is being called (1 outside a cross-fade); 0 outside an event.
  float eventClipWeight() const { return eventWeight_; }

  /// Advances by `deltaSeconds` (before speeds), fires events, follows transitions, then the IK pass.
  /// The host calls it in its animation phase; tests may call it directly.
  void Evaluate(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

  /// A parameter's live value (kept by the animator).
  struct Param {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // for damped SetFloat
  };

 private:
  struct Transition {
    int from;  // -1: any state
    int to;
    const AnimatorTransition* def;
    uint32_t firstCondition = 0;  // its conditions' parameters start here in Layer::conditionParams
    uint32_t conditionCount = 0;
  };
  struct Layer {
    const AnimatorLayer* def = nullptr;
    // Any-state transitions first, then each state's own grouped by state, each group in the order the
    // controller lists them: a state looks at [0, anyCount) and then at its own group only.
    std::vector<Transition> transitions;
    size_t anyCount = 0;
    std::vector<uint32_t> ownBegin;     // per state, plus one: state s owns [ownBegin[s], ownBegin[s + 1])
    std::vector<int> conditionParams;   // per condition: index in params_, -1 when the controller lacks it
    std::vector<int> speedParams;       // per state: index of its speed parameter, kNoSpeedParam or kMissing
    int current = -1;
    double time = 0;  // normalized, loops counted
    bool entered = false;  // events at the state's start are still due
    int next = -1;
    double nextTime = 0;
    bool nextEntered = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    uint64_t generation = 0;  // bumps whenever the state changes, so events stop at a jump
    // The parameter version and state at which no transition without an exit time could go, and
    // whether the state has transitions waiting on time, which must still be looked at.
    uint64_t ruledOutVersion = ~uint64_t{0};
    int ruledOutState = -1;
    bool ruledOutLeftTimed = true;
  };
  static constexpr int kNoSpeedParam = -1;
  static constexpr int kMissing = -2;

  static size_t Index(AvatarIKGoal g) { return static_cast<size_t>(g); }
  void Sync() const;  // binds a newly assigned controller
  void Bind();
  Param* Find(int id, std::string_view name, bool warn = true) const;
  int IndexOf(int id) const;  // index in params_, or -1
  int FindOrWarn(std::string_view label, int layer, int& state, int stateHash = 0) const;
  void PlayState(int stateHash, std::string_view label, int layer, float normalizedTime);
  void Warn(std::string_view what) const;
  bool ConditionsHold(const Layer& layer, const Transition& t) const;
  bool ExitTimeReached(const Transition& t, bool loops, double from, double to) const;
  void Consume(const Layer& layer, const Transition& t);
  void Enter(Layer& layer, int state, double normalizedTime);
  void StartFade(Layer& layer, int state, float seconds, double offset);
  double StateSpeed(const Layer& layer, int state) const;
  bool Advance(size_t layerIndex, int state, double& time, bool& entered, double dt, float weight,
               AnimatorControllerRef& calledWith);
  bool StepLayer(size_t layerIndex, double dt);
  bool RunIKPass();
  AnimatorStateInfo Info(const Layer& layer, int state, double time) const;
  int ResolveLayer(int layer, int stateHash, int& stateOut) const;

  // Bound state (rebuilt when the controller changes).
  mutable AnimatorControllerRef bound_;
  mutable std::vector<Param> params_;
  mutable std::vector<int> paramIds_;  // AnimatorHash of each parameter's name, in params_ order
  uint64_t paramVersion_ = 0;          // bumps whenever a value a condition reads changes
  mutable std::vector<Layer> layers_;
  // Written by every evaluation: kept with the fields it reads, ahead of the rarely read ones.
  int64_t lastIKFrame_ = -1;
  // The node's components whose type has an IK pass (the pass visits only them), as listed at the
  // node's componentsVersion `of`. A copy lists its own node's.
  struct IKReceivers {
    std::vector<Component*> list;
    uint64_t of = ~uint64_t{0};
    IKReceivers() = default;
    IKReceivers(const IKReceivers&) {}
    IKReceivers& operator=(const IKReceivers&) { return *this = IKReceivers(); }
    IKReceivers& operator=(IKReceivers&&) = default;
  };
  IKReceivers ikReceivers_;
  Vec3 deltaPosition_;
  float eventWeight_ = 0;
  mutable std::unordered_set<std::string> warned_;
  bool wasDisabled_ = false;

  std::array<Ref<Node>, static_cast<size_t>(HumanBone::Count)> bones_;
  std::array<IKGoalState, static_cast<size_t>(AvatarIKGoal::Count)> ik_{};
  LookAtState lookAt_;
};

}  // namespace engine
