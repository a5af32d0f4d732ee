/*
 * Picks one of the level manager's templates at random and creates it as a child of the marker; an
 * empty list or missing template is logged and nothing is placed.
 */
#include "levels/HurdleCreator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/LevelsManager.h"

void HurdleCreator::OnFirstFrame() {
  const LevelsManager* manager = LevelsManager::instance.Get();
  if (!manager || manager->Hurdles.empty()) {
    engine::Log::Error("HurdleCreator ", node().Path(), ": the level manager lists no hurdle templates");
    return;
  }
  // The pick indexes the list directly, so Int must exclude its upper bound: three templates give
  // 0, 1 or 2.
  const int pick = engine::Random::Int(0, static_cast<int>(manager->Hurdles.size()));
  const engine::Node* hurdle = manager->Hurdles[static_cast<size_t>(pick)].Get();
  if (!hurdle) {
    engine::Log::Error("HurdleCreator ", node().Path(), ": hurdle template ", pick, " is missing");
    return;
  }
  engine::Instantiate(*hurdle, transform().position(), transform().rotation(), &node());
}
