/*
 * Runs its steps as one chain of direct calls on the first frame, so the cover shown midway is
 * hidden again before the chain returns.
 */
#include "levels/ReadyToGO.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

void ReadyToGO::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartGame", &ReadyToGO::StartGame);
  m.Add("readyToGo", &ReadyToGO::readyToGo);
  m.Add("Counter", &ReadyToGO::Counter);
}

void ReadyToGO::OnFirstFrame() {
  // Set before StartGame: 5 passes Counter's check against 4, while the initial 0 would leave the
  // cover up.
  count = kStartCount;
  StartGame();
}

void ReadyToGO::StartGame() {
  SetShown(MissionInfo, false);
  readyToGo();
}

void ReadyToGO::readyToGo() {
  SetShown(blackImage, true);
  Counter();
}

void ReadyToGO::Counter() {
  if (count < kClearFromCount) return;
  for (auto& text : TextArray) SetShown(text, false);
  SetShown(blackImage, false);
}
