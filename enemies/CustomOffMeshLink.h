#pragma once
// The marker on an off-mesh link's node that tells an AI shooter how to cross it (jump, climb, vault,
// swing or teleport) and, for a jump, how high the arc goes.
#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"

class CustomOffMeshLink : public engine::Component {
  ENGINE_COMPONENT(CustomOffMeshLink)
 public:
  OffMeshLinkType linkType = OffMeshLinkType::Jump;  ///< the move that crosses this link
  float jumpHeight = 4;                              ///< metres of the jump arc; copied into the AI
};
