/*
 * Adds a listener to the button on its own node that plays the shared click sound.
 */
#include "menus/PlayButtonClickScript.h"

#include "core/SoundsManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"

void PlayButtonClickScript::OnFirstFrame() {
  engine::Button* button = node().GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("PlayButtonClickScript: no button on ", node().Path());
    return;
  }
  button->onClick.AddListener([] {
    // The sound manager is looked up at each click, so it need not exist yet when the listener is
    // added.
    if (SoundsManager* sounds = SoundsManager::instance.Get()) sounds->PlayButtonClickSound();
  });
}
