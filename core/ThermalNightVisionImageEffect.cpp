/*
 * Looks the registered shader up by name on creation and wraps it in a material, which then
 * carries the public fields to the shader on each image pass. RegisterShader must have run before
 * OnCreate for the lookup to succeed. A missing or unsupported shader disables the component
 * before a material exists.
 */
#include "core/ThermalNightVisionImageEffect.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/rendering/GraphicsSystem.h"

void ThermalNightVisionImageEffect::RegisterShader(bool supported) {
  engine::Shader::Register(kShaderName, supported, 1,
                           {"_Threshold", "_TypeColorValue", "_HotIntensity", "_ColdIntensity", "_ColdColor",
                            "_MidColor", "_HotColor"});
}

void ThermalNightVisionImageEffect::OnCreate() {
  shader_ = engine::Shader::Find(kShaderName);
  if (!shader_ || !shader_->isSupported) {
    engine::Log::Warning("ThermalNightVisionImageEffect: the thermal shader cannot run on this device");
    SetEnabled(false);
    return;
  }
  material_ = engine::Material::Make("ThermalNightVision", shader_);
}

void ThermalNightVisionImageEffect::OnEnable() {
  // Runs at each enabling, not just the first. Both the audio source and the clip are optional.
  if (auto* source = node().GetComponent<engine::AudioSource>()) {
    if (thermalActivateSound) source->PlayOneShot(thermalActivateSound);
  }
}

void ThermalNightVisionImageEffect::OnImageEffect(engine::RenderTexture& source, engine::RenderTexture& destination) {
  if (!material_ || !material_->shader || !material_->shader->isSupported) {
    SetEnabled(false);
    return;
  }
  engine::Material& m = *material_;
  m.SetFloat("_Threshold", threshold);
  m.SetColor("_TypeColorValue", typeColorValue);
  m.SetFloat("_HotIntensity", hotIntensity);
  m.SetFloat("_ColdIntensity", coldIntensity);
  m.SetColor("_ColdColor", coldColor);
  m.SetColor("_MidColor", midColor);
  m.SetColor("_HotColor", hotColor);
  // The two keywords are switched as a pair because the material keeps them between frames;
  // setting just one would leave both on after `type` changes.
  if (type == TYPE::COLOR) {
    m.EnableKeyword("TYPE_COLOR");
    m.DisableKeyword("TYPE_LUMINANCE");
  } else {
    m.EnableKeyword("TYPE_LUMINANCE");
    m.DisableKeyword("TYPE_COLOR");
  }
  engine::Graphics::Blit(source, destination, material_, 0);
}

void ThermalNightVisionImageEffect::OnDestroy() { material_.reset(); }
