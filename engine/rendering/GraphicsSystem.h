#pragma once
// The host's drawing phase, headless: after the late hooks it advances the particle systems that have
// something to advance (a stopped one without particles is left alone until it plays or emits),
// then lets each enabled camera (lowest depth first) run the image effects on its node, which record
// their full-screen passes. It also keeps the screen size and the scene's render settings.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RefList.h"
#include "engine/rendering/Texture.h"

namespace engine {

class Camera;
class ParticleSystem;

/// One recorded full-screen pass (Graphics::Blit).
struct BlitRecord {
  int64_t frame = 0;
  std::string source;       ///< texture names
  std::string destination;
  std::string material;     ///< empty: a plain copy
  std::string shader;
  int pass = -1;            ///< -1: every pass
  int width = 0, height = 0;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// The scene's sky, ambient light and fog.
struct RenderSettingsData {
  MaterialRef skybox;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  float ambientIntensity = 1;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0;  ///< metres
  float fogEndDistance = 300;  ///< metres
};

class GraphicsSystem : public EngineSystem {
 public:
  explicit GraphicsSystem(Engine& host) : host_(host) {}

  int screenWidth = 1920;   ///< pixels
  int screenHeight = 1080;  ///< pixels
  bool fullScreen = true;
  RenderSettingsData renderSettings;
  int64_t renderedFrames = 0;  ///< frames the cameras have drawn

  void AfterLateFrame() override;

  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  /// An enabled particle system that needs steps again (see ParticleSystem::needsSteps).
  void Wake(ParticleSystem& system);
  /// Enabled cameras in the order they were enabled.
  std::vector<Camera*> Cameras() const;

  void RecordBlit(BlitRecord record);
  int64_t blitCount() const { return blitCount_; }
  /// The most recent passes, oldest first (at most kKeptBlits).
  const std::deque<BlitRecord>& recentBlits() const { return blits_; }
  static constexpr size_t kKeptBlits = 256;

 private:
  void RunImageEffects(Camera& camera);

  Engine& host_;
  RefList<Camera> cameras_;
  RefList<ParticleSystem> particles_;  // enabled
  RefList<ParticleSystem> stepped_;    // enabled and needing steps: the ones the frame advances
  std::shared_ptr<RenderTexture> frameA_, frameB_;
  // The frame's working lists, kept so that their room outlives the frame.
  std::vector<ParticleSystem*> idle_;
  std::vector<Camera*> cameraOrder_;
  std::vector<Ref<Camera>> drawing_;
  std::vector<Ref<Component>> effects_;
  int64_t blitCount_ = 0;
  std::deque<BlitRecord> blits_;
};

/// Full-screen passes.
struct Graphics {
  /// Copies `source` to `destination` through `material` (all passes, or `pass`); the pass is recorded.
  static void Blit(const Texture& source, const Texture& destination, const Material* material = nullptr,
                   int pass = -1);
  static void Blit(const Texture& source, const Texture& destination, const MaterialRef& material, int pass = -1) {
    Blit(source, destination, material.get(), pass);
  }
  static int64_t BlitCount();
  /// The last recorded pass (empty record when none).
  static BlitRecord LastBlit();
};

/// The screen of the current host (a setting; 1920 × 1080 by default).
struct Screen {
  static int width();
  static int height();
  /// Sets the size in pixels (each at least 1).
  static void SetResolution(int width, int height, bool fullScreen = true);
  static bool fullScreen();
  static float dpi() { return 160; }
};

/// The current host's sky, ambient light and fog.
struct RenderSettings {
  static RenderSettingsData& Current();
  static const MaterialRef& skybox() { return Current().skybox; }
  static void SetSkybox(MaterialRef material) { Current().skybox = std::move(material); }
  static Color ambientLight() { return Current().ambientLight; }
  static void SetAmbientLight(const Color& color) { Current().ambientLight = color; }
  static float ambientIntensity() { return Current().ambientIntensity; }
  static void SetAmbientIntensity(float value) { Current().ambientIntensity = value; }
  static bool fog() { return Current().fog; }
  static void SetFog(bool on) { Current().fog = on; }
};

}  // namespace engine
