/*
 * Each method writes a fixed value to the one global time scale, so the last call wins and repeats
 * do not compound.
 */
#include "core/ResetTime.h"

#include "engine/Clock.h"

void ResetTime::RegisterMethods(engine::MethodTable& m) {
  m.Add("ResetTimeScale", &ResetTime::ResetTimeScale);
  m.Add("ResetTimeScale2", &ResetTime::ResetTimeScale2);
}

void ResetTime::ResetTimeScale() { engine::Time::SetTimeScale(0.5f); }
void ResetTime::ResetTimeScale2() { engine::Time::SetTimeScale(1); }
