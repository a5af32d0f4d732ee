#pragma once
// Textures are named assets with a size; render textures are the targets cameras and image effects
// draw into. Headless, neither holds pixels.
#include <memory>
#include <string>

namespace engine {

class Texture {
 public:
  Texture(std::string name, int width, int height) : name(std::move(name)), width_(width), height_(height) {}
  virtual ~Texture() = default;

  std::string name;
  int width() const { return width_; }   ///< pixels
  int height() const { return height_; } ///< pixels

  static std::shared_ptr<const Texture> Make(std::string name, int width, int height);

 protected:
  int width_, height_;
};
using TextureRef = std::shared_ptr<const Texture>;

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24, std::string name = "RenderTexture")
      : Texture(std::move(name), width, height), depth(depthBits) {}

  int depth;  ///< depth-buffer bits
  /// Resizes (the camera's frame textures follow the screen size).
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  bool IsCreated() const { return created_; }
  void Create() { created_ = true; }
  void Release() { created_ = false; }

 private:
  bool created_ = false;
};

}  // namespace engine
