/*
 * Passes each animation event straight to the story controller found above the rig, keeping no
 * state of its own.
 */
#include "levels/StoryEventRelay.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "levels/ZRStoryController.h"

namespace {

// Searches again for each event, so no pointer is held between them. Without a controller the
// event is logged and dropped, as both callers test for null.
ZRStoryController* StoryOf(const engine::Component& relay) {
  auto* story = relay.node().GetComponentInParent<ZRStoryController>(true);
  if (!story) engine::Log::Error("StoryEventRelay ", relay.node().Path(), ": no story cut-scene above the rig");
  return story;
}

}  // namespace

void StoryEventRelay::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnUpAnimationComplete", &StoryEventRelay::OnUpAnimationComplete);
  m.Add("OnDownAnimationComplete", &StoryEventRelay::OnDownAnimationComplete);
}

void StoryEventRelay::OnUpAnimationComplete() {
  if (ZRStoryController* story = StoryOf(*this)) story->OnUpAnimationComplete();
}

void StoryEventRelay::OnDownAnimationComplete() {
  if (ZRStoryController* story = StoryOf(*this)) story->OnDownAnimationComplete();
}
