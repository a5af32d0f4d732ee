#include "enemies/EnemySelfCreater.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void EnemySelfCreater::OnFirstFrame() {
  const engine::Node* original = enemy.Get();
  if (!original) {
    engine::Log::Error("EnemySelfCreater on ", node().Path(), " has no enemy to create");
    return;
  }
  engine::Instantiate(*original, transform().position() + engine::Vec3::Up(), transform().rotation());
}
