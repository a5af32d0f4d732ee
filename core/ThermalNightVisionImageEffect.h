#pragma once
// The thermal view's full-screen effect on the gameplay camera; the HUD switches it on and off. Its
// shader maps the picture's heat (its brightness, or a weighted mix of its colour channels) to a
// cold-mid-hot colour ramp; the parameters are set each frame so that changes show at once. On a
// device that cannot run the shader the component switches itself off and the frame is left as it is.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Material.h"

class ThermalNightVisionImageEffect : public engine::Component {
  ENGINE_COMPONENT(ThermalNightVisionImageEffect)
 public:
  static constexpr const char* kShaderName = "Hidden/ThermalNightVisionImageEffect";

  enum class TYPE { LUMINANCE = 0, COLOR = 1 };

  TYPE type = TYPE::LUMINANCE;
  float threshold = 0.5f;
  float hotIntensity = 2;
  float coldIntensity = 2;
  engine::Color coldColor{0, 0, 1, 1};
  engine::Color midColor{1, 1, 0, 1};
  engine::Color hotColor{1, 0, 0, 1};
  engine::Color typeColorValue{0.76f, 0.247f, 0.509f, 1};
  engine::AudioClipRef thermalActivateSound;

  /// Registers the effect's shader with its seven parameters and two keywords (content does, as
  /// the shader is an asset of the game).
  static void RegisterShader(bool supported = true);

  void OnCreate() override;
  void OnEnable() override;
  void OnImageEffect(engine::RenderTexture& source, engine::RenderTexture& destination) override;
  void OnDestroy() override;

  const engine::MaterialRef& material() const { return material_; }

 private:
  engine::ShaderRef shader_;
  engine::MaterialRef material_;
};
