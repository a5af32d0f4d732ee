#include "engine/kits/firstperson/KitGame.h"

namespace engine {
namespace {

std::unique_ptr<KitGame>& Installed() {
  static std::unique_ptr<KitGame> hooks;
  return hooks;
}

}  // namespace

KitGame& KitGame::Current() {
  static KitGame defaults;
  KitGame* hooks = Installed().get();
  return hooks ? *hooks : defaults;
}

void KitGame::Install(std::unique_ptr<KitGame> hooks) { Installed() = std::move(hooks); }

}  // namespace engine
