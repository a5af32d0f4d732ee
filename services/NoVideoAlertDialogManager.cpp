/*
 * Closes the dialog from its button by climbing to the topmost parent and destroying that, so
 * whatever the dialog is parented under goes with it.
 */
#include "services/NoVideoAlertDialogManager.h"

#include "engine/Engine.h"
#include "engine/Node.h"

void NoVideoAlertDialogManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("okButtonClicked", &NoVideoAlertDialogManager::okButtonClicked);
}

void NoVideoAlertDialogManager::okButtonClicked() {
  engine::Node* root = &node();
  while (root->parent()) root = root->parent();
  engine::Destroy(root);
}
