#pragma once
// Sprites are named placeholders: what the interface needs to know of a picture is its name and size.
#include <memory>
#include <string>

namespace engine {

struct Sprite;
/// Sprites are shared and never change once made.
using SpriteRef = std::shared_ptr<const Sprite>;

struct Sprite {
  std::string name;
  float width = 0;            ///< pixels
  float height = 0;           ///< pixels
  float pixelsPerUnit = 100;  ///< pixels per interface unit at the canvas' reference density

  static SpriteRef Make(std::string name, float width, float height, float pixelsPerUnit = 100) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), width, height, pixelsPerUnit});
  }
};

}  // namespace engine
