#include "levels/FollowWayPoints.h"

void FollowWayPoints::SetRotation(bool /*isCrouch*/) {}
