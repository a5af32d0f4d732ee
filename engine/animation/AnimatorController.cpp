/*
 * Builds controllers as plain data: each call appends a parameter, layer, state, transition,
 * condition or event to a vector. The parameter calls return the controller and the rest return
 * the element being set up, so calls chain. Names are stored as given, without checking that a
 * transition's states or a condition's parameter exist.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

AnimatorTransition& AnimatorTransition::When(ConditionMode mode, std::string parameter, float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
  hasExitTime = true;
  exitTime = normalized;
  return *this;
}

AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds;
  return *this;
}

AnimatorState& AnimatorState::Event(float normalizedTime, std::string method, MethodArg arg) {
  events.push_back({normalizedTime, std::move(method), std::move(arg)});
  return *this;
}

// The returned reference points into `states`, so finish configuring it before the next AddState:
// growing the vector can move every element.
AnimatorState& AnimatorLayer::AddState(std::string stateName, float lengthSeconds, bool loop, float speed) {
  AnimatorState& s = states.emplace_back();
  s.name = std::move(stateName);
  s.length = lengthSeconds;
  s.loop = loop;
  s.speed = speed;
  return s;
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to) {
  AnimatorTransition& t = transitions.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}

// A linear scan where the first match wins, so a later state with a duplicate name can't be found
// by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Callers fill the aggregate by position: name, type, then the float, int and bool defaults.
AnimatorController& AddParam(AnimatorController& c, AnimatorParameter p) {
  c.parameters.push_back(std::move(p));
  return c;
}
}  // namespace

AnimatorController& AnimatorController::Float(std::string n, float value) {
  return AddParam(*this, {std::move(n), AnimatorParameterType::Float, value, 0, false});
}
AnimatorController& AnimatorController::Int(std::string n, int value) {
  return AddParam(*this, {std::move(n), AnimatorParameterType::Int, 0, value, false});
}
AnimatorController& AnimatorController::Bool(std::string n, bool value) {
  return AddParam(*this, {std::move(n), AnimatorParameterType::Bool, 0, 0, value});
}
AnimatorController& AnimatorController::Trigger(std::string n) {
  return AddParam(*this, {std::move(n), AnimatorParameterType::Trigger, 0, 0, false});
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  return l;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
  for (const auto& p : parameters) {
    if (p.name == n) return &p;
  }
  return nullptr;
}

int AnimatorHash(std::string_view text) {
  uint32_t h = 2166136261u;  // FNV-1a
  // Reading bytes as unsigned keeps ids of non-ASCII names equal whether or not the platform's
  // char is signed.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  // Hashes above the int range come out negative, so a negative id is valid.
  return static_cast<int>(h);
}

}  // namespace engine
