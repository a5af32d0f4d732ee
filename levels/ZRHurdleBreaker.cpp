#include "levels/ZRHurdleBreaker.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"

void ZRHurdleBreaker::RegisterMethods(engine::MethodTable& m) { m.Add("DestroyHurdle", &ZRHurdleBreaker::DestroyHurdle); }

float ZRHurdleBreaker::BreakLimit(size_t index) const {
  // Divide, add one, multiply, each rounded to a float: the limits are the ones the thresholds were
  // tuned against (60.000004 and 39.999996 for 40 and 60 percent of 100, not 60 and 40).
  const float share = breakThresholds[index] / -100.0f;
  const float left = share + 1.0f;
  return maxHealth * left;
}

void ZRHurdleBreaker::TakeDamage(float damage) {
  if (engine::Node* breakable = expectedHurdle.Get(); breakable && !breakable->activeSelf()) {
    breakable->SetActive(true);
    if (engine::Node* intact = actualHurdle.Get()) intact->SetActive(false);
  }
  if (currentHealth <= 0) return;
  currentHealth -= damage;
  // One piece per hit: a hit past several thresholds breaks one, and the next hits catch up.
  const auto index = static_cast<size_t>(currentThresholdIndex);
  if (currentThresholdIndex >= 0 && index < breakThresholds.size() && currentHealth <= BreakLimit(index)) {
    BreakPiece();
    currentThresholdIndex += 1;
  }
}

void ZRHurdleBreaker::BreakPiece() {
  // Thresholds beyond the last piece still advance, without an effect or a sound.
  const auto index = static_cast<size_t>(currentThresholdIndex);
  if (index >= pieces.size()) return;
  if (engine::Node* piece = pieces[index].Get()) {
    piece->SetActive(true);
    Throw(*piece, engine::Random::InsideUnitSphere() * kPieceImpulse + engine::Vec3(0, kPieceLift, 0));
  }
  PlayBreak();
}

void ZRHurdleBreaker::DestroyHurdle() {
  for (size_t i = static_cast<size_t>(currentThresholdIndex < 0 ? 0 : currentThresholdIndex); i < pieces.size(); ++i) {
    if (engine::Node* piece = pieces[i].Get()) {
      piece->SetActive(true);
      Throw(*piece, engine::Random::InsideUnitSphere() * kPieceImpulse);
    }
  }
  PlayBreak();
  node().SetActive(false);
  engine::Destroy(&node(), kDestroyDelay);
}

void ZRHurdleBreaker::Throw(engine::Node& piece, engine::Vec3 impulse) {
  engine::RigidBody* body = piece.GetComponent<engine::RigidBody>();
  if (!body) return;
  body->SetKinematic(false);
  body->AddForce(impulse, engine::ForceMode::Impulse);
}

void ZRHurdleBreaker::PlayBreak() {
  if (engine::ParticleSystem* effect = breakEffect.Get()) effect->Play();
  if (breakSound) engine::AudioSource::PlayClipAtPoint(breakSound, transform().position());
}
