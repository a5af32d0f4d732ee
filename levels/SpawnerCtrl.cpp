#include "levels/SpawnerCtrl.h"

#include "levels/HudMenuManager.h"

namespace {

void WaveLine(const std::string& text) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Label* line = hud ? hud->textWave.Get() : nullptr) line->text = text;
}

}  // namespace

void SpawnerCtrl::RegisterMethods(engine::MethodTable& m) { m.Add("SpawnWave", &SpawnerCtrl::SpawnWave); }

void SpawnerCtrl::OnFirstFrame() {
  instance = this;
  StartRoutine("SpawnWave");
}

engine::Routine SpawnerCtrl::SpawnWave() {
  // The groups share one kill counter: a second run would announce and release groups of its own
  // and steal the first run's kills.
  if (running_) co_return;
  running_ = true;
  for (group_ = 0; static_cast<size_t>(group_) < Waves.size(); ++group_) {
    co_await engine::Seconds(kGroupDelay);
    WaveLine(EnemyText);
    if (engine::Node* group = Waves[static_cast<size_t>(group_)].Get()) group->SetActive(true);
    co_await engine::Seconds(kAnnounceSeconds);
    WaveLine("");
    // At or past the target: two kills in one frame may carry the counter beyond it.
    co_await engine::Until([this] { return Count >= EnemiesInWave; });
    Count = 0;
  }
  running_ = false;
}

void OnwavetextShow::RegisterMethods(engine::MethodTable& m) { m.Add("TextChange", &OnwavetextShow::TextChange); }

void OnwavetextShow::OnFirstFrame() { CallLater("TextChange", kDelay); }

void OnwavetextShow::TextChange() {
  SpawnerCtrl* sequencer = SpawnerCtrl::instance.Get();
  if (sequencer) sequencer->EnemyText = WaveOnAlerText;
  WaveLine(WaveOnAlerText);
  if (sequencer) sequencer->StartRoutine("SpawnWave");
}
