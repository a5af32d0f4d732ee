/*
 * Copies the referenced template node once on creation; without a template it logs an error and
 * creates nothing.
 */
#include "core/ZRSceneTemplateLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void ZRSceneTemplateLoader::OnCreate() {
  if (engine::Node* original = sceneTemplate.Get()) {
    engine::Instantiate(*original);
  } else {
    engine::Log::Error("ZRSceneTemplateLoader: no scene template set");
  }
}
