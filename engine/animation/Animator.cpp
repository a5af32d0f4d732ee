/*
 * Runs a layered state machine over a controller's definitions. Bind turns names into indices and
 * puts each layer in its start state; Sync repeats that when the controller field has changed.
 * Each frame Evaluate steps the layers in order, where StepLayer moves the play heads through
 * Advance and then looks for a transition, and RunIKPass follows. Event handlers and IK hooks may
 * destroy, disable or rebind the animator, so state is checked again after they run. Two counters
 * help: a layer's generation marks jumps, and paramVersion_ marks parameter changes.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/animation/AnimationSystem.h"

namespace engine {

namespace {
enum Step { kContinue, kStopLayer, kStopAll };
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // An empty name means that no state is described, so nothing matches it.
  if (name.empty()) return false;
  if (stateName == name) return true;
  // Accepts the full path without building a string: for layer "Base" and state "Idle",
  // "Base.Idle" has 4 + 1 + 4 characters and its dot at index 4.
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
         stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

// ---- binding ----

void Animator::Sync() const {
  // The accessors call this first, so a controller assigned to the public field takes effect at
  // the next use, even through a const method.
  if (bound_ != runtimeAnimatorController) const_cast<Animator*>(this)->Bind();
}

void Animator::Bind() {
  bound_ = runtimeAnimatorController;
  ++paramVersion_;
  params_.clear();
  paramIds_.clear();
  layers_.clear();
  // Without a controller there are no parameters and no layers, and Evaluate returns early.
  if (!bound_) return;
  const AnimatorController& c = *bound_;
  for (const AnimatorParameter& p : c.parameters) {
    int id = AnimatorHash(p.name);
    if (IndexOf(id) >= 0) {
      // One name, one value: SetBool and SetTrigger both work on it whichever kind it was declared as.
      Log::Warning("Animator controller ", c.name, ": parameter ", p.name, " is declared twice; the first is kept");
      continue;
    }
    paramIds_.push_back(id);
    params_.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  for (const AnimatorLayer& l : c.layers) {
    Layer layer;
    // Layers and transitions point into the controller's own definitions, so they are valid only
    // while that controller stays bound.
    layer.def = &l;
    // The first layer has full weight whatever its definition says, and SetLayerWeight refuses to
    // change it.
    layer.weight = layers_.empty() ? 1.0f : l.defaultWeight;
    // Any-state transitions are looked at before the current state's own. Names are resolved here once:
    // the frame's evaluation then reads parameters by index.
    auto add = [&](const AnimatorTransition& t, int from, int to) {
      // The last two values mark this transition's slice of conditionParams: with 3 entries
      // already there and 2 conditions, it owns entries 3 and 4. An unknown parameter is stored as
      // -1, which makes its condition fail.
      Transition resolved{from, to, &t, static_cast<uint32_t>(layer.conditionParams.size()),
                          static_cast<uint32_t>(t.conditions.size())};
      for (const AnimatorCondition& cond : t.conditions) layer.conditionParams.push_back(IndexOf(AnimatorHash(cond.parameter)));
      layer.transitions.push_back(resolved);
    };
    for (const AnimatorTransition& t : l.transitions) {
      if (!t.from.empty()) continue;
      int to = l.FindState(t.to);
      if (to < 0) {
        Log::Error("Animator controller ", c.name, ": transition (any state) -> ", t.to, " names a state layer ",
                   l.name, " does not have");
        continue;
      }
      add(t, -1, to);
    }
    // Entries below anyCount leave from any state; the states' own transitions follow them.
    layer.anyCount = layer.transitions.size();
    std::vector<std::pair<int, const AnimatorTransition*>> own;
    for (const AnimatorTransition& t : l.transitions) {
      if (t.from.empty()) continue;
      int from = l.FindState(t.from);
      int to = l.FindState(t.to);
      if (to < 0 || from < 0) {
        Log::Error("Animator controller ", c.name, ": transition ", t.from, " -> ", t.to, " names a state layer ",
                   l.name, " does not have");
        continue;
      }
      own.emplace_back(from, &t);
    }
    // The sort is stable because the first transition that can go is taken: those of one state
    // must keep their declared order.
    std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    layer.ownBegin.assign(l.states.size() + 1, static_cast<uint32_t>(layer.transitions.size()));
    for (size_t s = 0, k = 0; s < l.states.size(); ++s) {
      // State s owns the transitions from ownBegin[s] up to ownBegin[s + 1]. With 2 any-state
      // transitions and three states owning 2, 0 and 1, the table is 2, 4, 4, 5, and the middle
      // state's range is empty.
      layer.ownBegin[s] = static_cast<uint32_t>(layer.transitions.size());
      for (; k < own.size() && own[k].first == static_cast<int>(s); ++k) {
        add(*own[k].second, own[k].first, l.FindState(own[k].second->to));
      }
    }
    layer.ownBegin[l.states.size()] = static_cast<uint32_t>(layer.transitions.size());
    layer.speedParams.reserve(l.states.size());
    for (const AnimatorState& s : l.states) {
      int index = s.speedParameter.empty() ? kNoSpeedParam : IndexOf(AnimatorHash(s.speedParameter));
      // A state that names no speed parameter is told apart from one that names an unknown
      // parameter: the first plays at factor 1, the second gets a warning and factor 0.
      layer.speedParams.push_back(index < 0 && !s.speedParameter.empty() ? kMissing : index);
    }
    int start = l.defaultState.empty() ? 0 : l.FindState(l.defaultState);
    // An unknown default state falls back to the first one. A layer without states gets -1, is
    // never entered here, and is passed over by StepLayer.
    if (start < 0 || l.states.empty()) start = l.states.empty() ? -1 : 0;
    layers_.push_back(std::move(layer));
    if (start >= 0) Enter(layers_.back(), start, 0);
  }
}

void Animator::Rebind() {
  // Binds even when the controller is unchanged, which puts parameters back to their defaults and
  // layers to their start states.
  Bind();
  deltaPosition_ = {};
}

// ---- parameters ----

void Animator::Warn(std::string_view what) const {
  // The set lets each missing name warn once per animator instead of on every frame that uses it.
  if (warned_.insert(std::string(what)).second) {
    Log::Warning("Animator on ", node().Path(), ": parameter '", what, "' does not exist");
  }
}

int Animator::IndexOf(int id) const {
  // A controller has a handful of parameters: a scan of their ids beats hashing them again.
  for (size_t i = 0; i < paramIds_.size(); ++i) {
    if (paramIds_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

Animator::Param* Animator::Find(int id, std::string_view name, bool warn) const {
  // Syncing comes before the lookup because binding rebuilds params_. The pointer returned is
  // valid until the next bind.
  Sync();
  int index = IndexOf(id);
  if (index < 0) {
    // A caller that passed only an id has no name to show, so the number itself is the label.
    if (warn) Warn(name.empty() ? std::to_string(id) : std::string(name));
    return nullptr;
  }
  return &params_[static_cast<size_t>(index)];
}

namespace {
// Bools and triggers share one stored flag; a trigger differs only in that Consume clears it when
// a transition is taken.
bool IsBoolLike(AnimatorParameterType t) {
  return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}
// Floats and ints take each other's values (an int parameter set from a float truncates). The writers
// say whether the value a condition reads changed.
bool WriteNumber(Animator::Param* p, double value) {
  // A missing parameter, or one that holds a flag, is left as it is and counts as unchanged.
  if (!p || IsBoolLike(p->type)) return false;
  if (p->type == AnimatorParameterType::Int) {
    const int v = static_cast<int>(value);
    const bool changed = p->i != v;
    p->i = v;
    return changed;
  }
  const float v = static_cast<float>(value);
  // Written as a negated equality so that NaN, which equals nothing, counts as a change.
  const bool changed = !(p->f == v);
  p->f = v;
  return changed;
}
double ReadNumber(const Animator::Param* p) {
  if (!p || IsBoolLike(p->type)) return 0;
  // Goes through double, which holds every int and float value exactly.
  return p->type == AnimatorParameterType::Int ? p->i : p->f;
}
bool WriteBool(Animator::Param* p, bool value) {
  if (!p || !IsBoolLike(p->type)) return false;
  const bool changed = p->b != value;
  p->b = value;
  return changed;
}
bool ReadBool(const Animator::Param* p) { return p && IsBoolLike(p->type) && p->b; }
}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
  // The version moves only when the stored value did: a bump makes StepLayer look again at
  // transitions it had ruled out.
  if (WriteNumber(Find(AnimatorHash(name), name), value)) ++paramVersion_;
}
void Animator::SetFloat(int id, float value) {
  if (WriteNumber(Find(id, {}), value)) ++paramVersion_;
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Param* p = Find(AnimatorHash(name), name);
  // Damping works on Float parameters alone, as an int would lose the small steps in between.
  if (!p || p->type != AnimatorParameterType::Float) return;
  const float before = p->f;
  // The velocity is kept in the parameter, so successive calls continue one smooth approach.
  p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(), deltaTime);
  if (!(p->f == before)) ++paramVersion_;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (WriteNumber(Find(AnimatorHash(name), name), value)) ++paramVersion_;
}
void Animator::SetInteger(int id, int value) {
  if (WriteNumber(Find(id, {}), value)) ++paramVersion_;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (WriteBool(Find(AnimatorHash(name), name), value)) ++paramVersion_;
}
void Animator::SetBool(int id, bool value) {
  if (WriteBool(Find(id, {}), value)) ++paramVersion_;
}
// The flag stays set until a transition that tests it is taken or it is reset, so a trigger set
// early waits for its transition.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::SetTrigger(int id) { SetBool(id, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }
void Animator::ResetTrigger(int id) { SetBool(id, false); }
float Animator::GetFloat(std::string_view name) const {
  return static_cast<float>(ReadNumber(Find(AnimatorHash(name), name)));
}
float Animator::GetFloat(int id) const { return static_cast<float>(ReadNumber(Find(id, {}))); }
int Animator::GetInteger(std::string_view name) const {
  return static_cast<int>(ReadNumber(Find(AnimatorHash(name), name)));
}
int Animator::GetInteger(int id) const { return static_cast<int>(ReadNumber(Find(id, {}))); }
bool Animator::GetBool(std::string_view name) const { return ReadBool(Find(AnimatorHash(name), name)); }
bool Animator::GetBool(int id) const { return ReadBool(Find(id, {})); }
// Passes false for the warning, since asking about an absent name is not a mistake.
bool Animator::HasParameter(std::string_view name) const { return Find(AnimatorHash(name), name, false); }
int Animator::parameterCount() const {
  Sync();
  return static_cast<int>(params_.size());
}

// ---- states ----

void Animator::Enter(Layer& layer, int state, double normalizedTime) {
  layer.current = state;
  layer.time = normalizedTime;
  // Makes the next Advance include events that lie exactly at the starting position.
  layer.entered = true;
  // Entering a state drops any fade in progress.
  layer.next = -1;
  layer.fadeElapsed = layer.fadeDuration = 0;
  // Advance and StepLayer compare this after handlers have run, to notice that the layer has
  // jumped.
  ++layer.generation;
}

void Animator::StartFade(Layer& layer, int state, float seconds, double offset) {
  // With no duration or no state to fade from, the target is entered at once. This also keeps
  // StepLayer from dividing by a zero fadeDuration.
  if (seconds <= 0 || layer.current < 0) {
    Enter(layer, state, offset);
    return;
  }
  // A fade begun during another one replaces its target and starts its blend over, while the
  // current state keeps its time.
  layer.next = state;
  layer.nextTime = offset;
  layer.nextEntered = true;
  layer.fadeElapsed = 0;
  layer.fadeDuration = seconds;
  ++layer.generation;
}

int Animator::ResolveLayer(int layer, int stateHash, int& stateOut) const {
  Sync();
  stateOut = -1;
  for (size_t li = 0; li < layers_.size(); ++li) {
    // A negative layer searches all of them in order, and the first match wins.
    if (layer >= 0 && static_cast<int>(li) != layer) continue;
    const auto& states = layers_[li].def->states;
    for (size_t si = 0; si < states.size(); ++si) {
      // Either the bare state name or the "layer.state" path may have been hashed.
      if (AnimatorHash(states[si].name) == stateHash ||
          AnimatorHash(layers_[li].def->name + "." + states[si].name) == stateHash) {
        stateOut = static_cast<int>(si);
        return static_cast<int>(li);
      }
    }
  }
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayState(AnimatorHash(stateName), stateName, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  PlayState(stateHash, std::to_string(stateHash), layer, normalizedTime);
}

int Animator::FindOrWarn(std::string_view label, int layer, int& state, int stateHash) const {
  // A hash of 0 counts as not given, and the label is hashed instead.
  int li = ResolveLayer(layer, stateHash != 0 ? stateHash : AnimatorHash(label), state);
  if (li < 0) Log::Warning("Animator on ", node().Path(), ": state ", label, " could not be found");
  return li;
}

void Animator::PlayState(int stateHash, std::string_view label, int layer, float normalizedTime) {
  int state;
  int li = FindOrWarn(label, layer, state, stateHash);
  if (li < 0) return;
  Layer& l = layers_[static_cast<size_t>(li)];
  // NaN means that no position was asked for: a state already playing without a fade goes on
  // undisturbed, so repeated calls do not restart it. Otherwise play starts at 0.
  if (std::isnan(normalizedTime)) {
    if (l.current == state && l.next < 0) return;
    normalizedTime = 0;
  }
  Enter(l, state, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float normalizedOffset) {
  int state;
  int li = FindOrWarn(stateName, layer, state);
  if (li >= 0) StartFade(layers_[static_cast<size_t>(li)], state, seconds, normalizedOffset);
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedOffset) {
  int state;
  int li = FindOrWarn(stateName, layer, state);
  if (li < 0) return;
  Layer& l = layers_[static_cast<size_t>(li)];
  float seconds = 0;
  if (l.current >= 0) {
    const AnimatorState& s = l.def->states[static_cast<size_t>(l.current)];
    // Divides the animator's own speed back out, leaving the state's speed and its parameter. With
    // speed 0 there is nothing to divide by.
    double stateSpeed = std::fabs(StateSpeed(l, l.current) / (speed != 0 ? speed : 1));
    // The duration is a fraction of the current state: 0.25 of a state 2 seconds long that runs at
    // speed 2 fades in 0.25 seconds.
    seconds = normalizedDuration * static_cast<float>(stateSpeed > 0 ? s.length / stateSpeed : s.length);
  }
  StartFade(l, state, seconds, normalizedOffset);
}

AnimatorStateInfo Animator::Info(const Layer& layer, int state, double time) const {
  AnimatorStateInfo info;
  info.layerName = layer.def->name;
  if (state < 0) return info;
  const AnimatorState& s = layer.def->states[static_cast<size_t>(state)];
  info.name = s.name;
  info.tag = s.tag;
  info.shortNameHash = AnimatorHash(s.name);
  info.fullPathHash = AnimatorHash(layer.def->name + "." + s.name);
  info.normalizedTime = static_cast<float>(time);
  // The animator's overall speed is left out, so the reported speed and length describe the state
  // alone.
  float own = s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
  info.speed = own;
  // A length of 2 seconds at speed 0.5 or -0.5 is reported as 4; at speed 0 the plain length is
  // given.
  info.length = own != 0 ? s.length / std::fabs(own) : s.length;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(l, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  Sync();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(l, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  Sync();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
  int state;
  return ResolveLayer(layer, stateHash, state) >= 0;
}

int Animator::layerCount() const {
  Sync();
  return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  Sync();
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].def->name == layerName) return static_cast<int>(i);
  }
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  Sync();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(layer)].def->name
                                                                 : std::string();
}

float Animator::GetLayerWeight(int layer) const {
  Sync();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Sync();
  // Layer 0 is refused along with indices out of range.
  if (layer > 0 && layer < static_cast<int>(layers_.size())) {
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
  }
}

// ---- bones and IK ----

void Animator::SetBone(HumanBone bone, Node* target) {
  // Count is the size of the table, not a slot in it.
  if (bone == HumanBone::Count) return;
  bones_[static_cast<size_t>(bone)] = Ref<Node>(target);
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  if (bone == HumanBone::Count) return nullptr;
  Node* n = bones_[static_cast<size_t>(bone)].Get();
  return n ? &n->transform : nullptr;
}

bool Animator::isHuman() const {
  return std::any_of(bones_.begin(), bones_.end(), [](const Ref<Node>& b) { return b.id() != ObjectId{}; });
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
  if (goal != AvatarIKGoal::Count) ik_[Index(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
  if (goal != AvatarIKGoal::Count) ik_[Index(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (goal != AvatarIKGoal::Count) ik_[Index(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (goal != AvatarIKGoal::Count) ik_[Index(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vec3& position) { lookAt_.position = position; }
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAt_.weight = Mathf::Clamp01(weight);
  lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
  lookAt_.headWeight = Mathf::Clamp01(headWeight);
  lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
  lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

// ---- evaluation ----

double Animator::StateSpeed(const Layer& layer, int state) const {
  const AnimatorState& s = layer.def->states[static_cast<size_t>(state)];
  const int param = s.speedParameter.empty() ? kNoSpeedParam : layer.speedParams[static_cast<size_t>(state)];
  double factor = 1.0;
  if (param >= 0) {
    factor = static_cast<float>(ReadNumber(&params_[static_cast<size_t>(param)]));
  } else if (param == kMissing) {
    // The value read is 0 here, so the state's play head stands still.
    factor = GetFloat(s.speedParameter);  // warns once about the missing name
  }
  // The factors multiply: a state speed of 1.5, a parameter of 2 and an animator speed of 0.5 give
  // 1.5. A negative product plays backward.
  return static_cast<double>(s.speed) * factor * static_cast<double>(speed);
}

bool Animator::ConditionsHold(const Layer& layer, const Transition& t) const {
  // All conditions must hold. A transition without conditions passes, which leaves its exit time,
  // if it has one, to decide.
  for (uint32_t k = 0; k < t.conditionCount; ++k) {
    const AnimatorCondition& c = t.def->conditions[k];
    const int index = layer.conditionParams[t.firstCondition + k];
    if (index < 0) return false;
    const Param& p = params_[static_cast<size_t>(index)];
    // Both an int parameter and a float threshold convert to double exactly, so Equals compares
    // without rounding.
    double value = p.type == AnimatorParameterType::Int ? p.i : p.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = p.b; break;
      case ConditionMode::IfNot: ok = !p.b; break;
      case ConditionMode::Greater: ok = value > c.threshold; break;
      case ConditionMode::Less: ok = value < c.threshold; break;
      case ConditionMode::Equals: ok = value == static_cast<double>(c.threshold); break;
      case ConditionMode::NotEqual: ok = value != static_cast<double>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const Transition& t, bool loops, double from, double to) const {
  double e = t.def->exitTime;
  if (loops && e < 1) {
    // A looping state offers its exit once per pass: at n + exitTime for the pass just played.
    double k = std::floor(to - e);
    // With exitTime 0.75, a step from 1.7 to 1.8 gives k = 1 and the exit at 1.75 lies inside it.
    // A step from 1.8 to 1.9 finds the same 1.75 already behind. A negative k means that the first
    // pass has not got there.
    return k >= 0 && k + e > from;
  }
  // Here the exit stays open once passed, so a condition met later can still use it. On a looping
  // state, 2.5 means after two and a half passes.
  return to >= e;
}

void Animator::Consume(const Layer& layer, const Transition& t) {
  // Runs only once a transition is certain to be taken: clearing triggers any earlier would lose
  // them while the exit time is still awaited.
  for (uint32_t k = 0; k < t.conditionCount; ++k) {
    const int index = layer.conditionParams[t.firstCondition + k];
    if (index < 0) continue;
    Param& p = params_[static_cast<size_t>(index)];
    if (p.type == AnimatorParameterType::Trigger && p.b) {
      p.b = false;
      ++paramVersion_;
    }
  }
}

// Moves one state's play head, adds its root motion and calls the events it crossed. Returns false
// when a handler ended the stretch. The caller must fetch the layer again afterwards, because a
// handler may have rebuilt layers_.
bool Animator::Advance(size_t li, int state, double& time, bool& entered, double dt, float weight,
                       AnimatorControllerRef& calledWith) {
  const Layer& layer = layers_[li];
  const uint64_t generation = layer.generation;
  const AnimatorState& s = layer.def->states[static_cast<size_t>(state)];
  double from = time;
  double rate = StateSpeed(layer, state);
  // Time counts in state lengths: 0.1 seconds at rate 1 in a state of 2 seconds adds 0.05. A state
  // of zero length moves to 1 on its first step with positive dt and does not advance further.
  double to = s.length > 0 ? from + dt * rate / s.length : (dt > 0 ? std::max(from, 1.0) : from);
  bool includeStart = entered;
  // Both references point into layers_ and are written before any event: a handler may enter
  // another state, whose fresh values a later write would overwrite.
  entered = false;
  time = to;

  if (applyRootMotion && weight > 0 && s.rootVelocity.SqrMagnitude() > 0) {
    // Using dt * rate makes the motion follow the playing speed, backward too. During a fade the
    // two states' weights add up to 1, so their motions blend.
    Vec3 move = transform().TransformDirection(s.rootVelocity * static_cast<float>(dt * rate) * weight);
    transform().SetPosition(transform().position() + move);
    // Sums over the layers and over both states of a fade; Evaluate sets it back to zero each
    // frame.
    deltaPosition_ += move;
  }

  if (s.events.empty()) return true;
  std::vector<EventCrossing> crossings;
  CollectEventCrossings(s.events, s.loop, from, to, includeStart, crossings);
  if (crossings.empty()) return true;
  // The controller the events are called under, taken before the first one (nothing that could swap
  // it has run before that): an event that swaps it ends the layer's step.
  if (!calledWith) calledWith = bound_;
  const AnimatorControllerRef& controller = calledWith;
  Ref<Animator> self(this);
  for (const EventCrossing& c : crossings) {
    const AnimationEvent& e = s.events[c.index];
    // Set before each call, so that the weight is there while the handler runs and 0 between
    // events.
    eventWeight_ = weight;
    try {
      node().CallMethod(e.method, e.arg);
    } catch (...) {
      Engine::Current().ReportException(std::current_exception(), Concat("animation event ", e.method));
    }
    // This check comes before the reset below, which writes to a member.
    if (!self) return false;
    eventWeight_ = 0;
    // An event that switched the animator off, swapped its controller or jumped the layer ends this
    // stretch: the rest belongs to a state that no longer plays.
    if (!isActiveAndEnabled() || bound_ != controller || layers_[li].generation != generation) return false;
  }
  return true;
}

// Steps one layer: a fade moves both of its states, otherwise the current state moves and then a
// transition may start. False ends the animator's whole evaluation for this frame; true goes on to
// the next layer, even if an event made this one jump.
bool Animator::StepLayer(size_t li, double dt) {
  // Set once an event is called: until then no outside code has run, so nothing can have changed.
  AnimatorControllerRef controller;
  auto still = [&] { return !controller || (Ref<Animator>(this) && isActiveAndEnabled() && bound_ == controller); };
  Layer* l = &layers_[li];
  if (l->current < 0) return true;
  uint64_t generation = l->generation;

  if (l->next >= 0) {
    // The blend is taken at the start of the step: 0.2 seconds into a fade of 0.5 it is 0.4, so
    // the old state weighs 0.6 and the new one 0.4.
    float blend = Mathf::Clamp01(l->fadeElapsed / l->fadeDuration);
    bool ok = Advance(li, l->current, l->time, l->entered, dt, 1 - blend, controller);
    if (!still()) return false;
    // A handler may have rebuilt layers_ under the same controller, which leaves the old pointer
    // dangling.
    l = &layers_[li];
    if (!ok || l->generation != generation) return true;
    ok = Advance(li, l->next, l->nextTime, l->nextEntered, dt, blend, controller);
    if (!still()) return false;
    l = &layers_[li];
    if (!ok || l->generation != generation) return true;
    l->fadeElapsed += static_cast<float>(dt);
    if (l->fadeElapsed >= l->fadeDuration) {
      // The target takes over at the time it has reached. Enter is not used here because it would
      // mark the state as just entered, and events at its position could fire again.
      l->current = l->next;
      l->time = l->nextTime;
      l->entered = l->nextEntered;
      l->next = -1;
      l->fadeElapsed = l->fadeDuration = 0;
      ++l->generation;
    }
    // No transitions are looked at during a fade, nor in the step that completes it.
    return true;
  }

  // Kept for the exit-time test, which needs the whole stretch that this step played.
  double before = l->time;
  bool ok = Advance(li, l->current, l->time, l->entered, dt, 1, controller);
  if (!still()) return false;
  l = &layers_[li];
  if (!ok || l->generation != generation) return true;

  // The any-state transitions, then the current state's own: the first that can go is taken. Those
  // without an exit time depend on the parameters and the state alone: when neither has changed since
  // a look found that none could go, they still cannot, and only the ones waiting on time are looked at.
  const size_t current = static_cast<size_t>(l->current);
  const bool loops = l->def->states[current].loop;
  const bool timelessRuledOut = l->ruledOutVersion == paramVersion_ && l->ruledOutState == l->current;
  if (timelessRuledOut && !l->ruledOutLeftTimed) return true;
  bool timed = false;
  auto tryTake = [&](const Transition& t) {
    // Recorded before the checks can fail, so that after a fruitless look it tells whether any
    // candidate waits on time. If none does, the next steps can return early.
    timed = timed || t.def->hasExitTime;
    if (timelessRuledOut && !t.def->hasExitTime) return false;
    if (!ConditionsHold(*l, t)) return false;
    if (t.def->hasExitTime && !ExitTimeReached(t, loops, before, l->time)) return false;
    Consume(*l, t);
    // The target state first advances on the next step.
    StartFade(*l, t.to, t.def->duration, t.def->offset);
    return true;
  };
  for (size_t i = 0; i < l->anyCount; ++i) {
    const Transition& t = l->transitions[i];
    // Without this, a condition that stays true would keep restarting the state it leads to.
    if (t.to == l->current && !t.def->canTransitionToSelf) continue;
    if (tryTake(t)) return true;
  }
  for (size_t i = l->ownBegin[current], end = l->ownBegin[current + 1]; i < end; ++i) {
    if (tryTake(l->transitions[i])) return true;
  }
  // Reached only when every candidate was refused. A parameter change or a new current state makes
  // this record stale.
  l->ruledOutVersion = paramVersion_;
  l->ruledOutState = l->current;
  l->ruledOutLeftTimed = timed;
  return true;
}

// Calls OnIKPass on the node's enabled receivers, once for each layer that asks for it. Returns
// false when a hook destroyed or disabled the animator.
bool Animator::RunIKPass() {
  Ref<Animator> self(this);
  bool ran = false;
  // The receivers are listed before the first is called (a pass may add or remove components) and
  // looked up again by id before each call; a node's few receivers fit on the stack.
  constexpr size_t kInline = 16;
  std::array<ObjectId, kInline> inlineIds;
  std::vector<ObjectId> spilled;
  for (size_t li = 0; li < layers_.size(); ++li) {
    if (!layers_[li].def->ikPass) continue;
    ran = true;
    IKReceivers& listed = ikReceivers_;
    // Tested again for each layer, because hooks of the layer before may have changed the
    // components.
    if (listed.of != node().componentsVersion()) {
      // The node's components changed since they were last looked at: find those with an IK pass.
      listed.list.clear();
      for (size_t i = 0, n = node().componentCount(); i < n; ++i) {
        Component* c = node().component(i);
        if (c && c->Type().ikPass) listed.list.push_back(c);
      }
      listed.of = node().componentsVersion();
    }
    const size_t count = listed.list.size();
    if (count > kInline) spilled.resize(count);
    ObjectId* ids = count > kInline ? spilled.data() : inlineIds.data();
    size_t receivers = 0;
    for (Component* c : listed.list) {
      // Only ids are kept across the hooks: a hook may destroy a listed component, and its pointer
      // must not be followed then.
      if (c->isActiveAndEnabled()) ids[receivers++] = c->id();
    }
    for (size_t r = 0; r < receivers; ++r) {
      Component* c = static_cast<Component*>(ObjectTable::Resolve(ids[r]));
      if (!c || !c->isActiveAndEnabled()) continue;
      const std::string_view type = c->TypeName();  // the hook may destroy the component
      try {
        c->OnIKPass(static_cast<int>(li));
      } catch (...) {
        Engine::Current().ReportException(std::current_exception(), Concat(type, ".OnIKPass"));
      }
      if (!self || !isActiveAndEnabled()) return false;
    }
    if (li >= layers_.size()) break;  // the controller was swapped during the pass
  }
  // Stamped when a layer asked for the pass, even if no component received it.
  if (ran) lastIKFrame_ = Time::frameCount();
  return true;
}

void Animator::Evaluate(float deltaSeconds) {
  Sync();
  // Cleared before the early return, so an animator that does not play reports no movement left
  // from an earlier frame.
  deltaPosition_ = {};
  if (!bound_ || !isActiveAndEnabled()) return;
  for (size_t li = 0; li < layers_.size(); ++li) {
    // A stop here also skips the IK pass, which otherwise sees all layers already stepped.
    if (!StepLayer(li, deltaSeconds)) return;
  }
  RunIKPass();
}

void Animator::OnEnable() {
  // The first enabling keeps whatever was set up before it. Later ones start over from the
  // defaults unless keepStateOnDisable is set.
  if (wasDisabled_ && !keepStateOnDisable) Rebind();
  wasDisabled_ = false;
  Engine::Current().System<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  // There may be no current engine when this runs, and then there is no list to leave.
  if (Engine* host = Engine::TryCurrent()) host->System<AnimationSystem>().Remove(*this);
}

}  // namespace engine
