/*
 * Keeps one instance through a static reference set on the first frame, which later copies check
 * before doing anything else.
 */
#include "core/SoundsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

void SoundsManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("PlayButtonClickSound", &SoundsManager::PlayButtonClickSound);
}

void SoundsManager::OnFirstFrame() {
  if (instance && instance.Get() != this) {
    engine::Destroy(&node());
    return;
  }
  instance = this;
  // The node must outlive its scene, because a later scene's copy finds `instance` set and
  // destroys its own whole node.
  engine::KeepAcrossScenes(&node());
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) engine::Log::Error("SoundsManager: no AudioSource on ", node().name);
}

void SoundsManager::PlayButtonClickSound() {
  if (!audioSource || !buttonClick) {
    engine::Log::Error("SoundsManager: no audio source or click clip to play");
    return;
  }
  audioSource->PlayOneShot(buttonClick);
}
