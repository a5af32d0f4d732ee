/*
 * Maps the configured kind to the matching Tween factory and returns the handle, on which the base
 * class's CreateTween then sets ease, loops, delay and the other common settings.
 */
#include "engine/tween/TweenAnimation.h"

namespace engine {

Tween TweenAnimation::Build(Node& n) {
  Tween t;
  // A kind outside the enum leaves t inert, so SetRelative below does nothing.
  switch (kind) {
    case Kind::Move: t = Tween::Move(&n, endValue, duration); break;
    case Kind::LocalMove: t = Tween::LocalMove(&n, endValue, duration); break;
    case Kind::Rotate: t = Tween::Rotate(&n, endValue, duration, rotateMode); break;
    case Kind::LocalRotate: t = Tween::LocalRotate(&n, endValue, duration, rotateMode); break;
    case Kind::Scale: t = Tween::Scale(&n, endValue, duration); break;
    case Kind::Jump: t = Tween::Jump(&n, endValue, jumpPower, jumpCount, duration); break;
    case Kind::LocalJump: t = Tween::LocalJump(&n, endValue, jumpPower, jumpCount, duration); break;
  }
  // Rotations that add are relative by nature; the other kinds take the flag.
  return t.SetRelative(isRelative);
}

}  // namespace engine
