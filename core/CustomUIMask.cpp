/*
 * Copies the material before setting the stencil test, so neither the base material nor the shared
 * fallback is altered.
 */
#include "core/CustomUIMask.h"

engine::MaterialRef CustomUIMask::materialForRendering() const {
  static const engine::MaterialRef uiDefault = engine::Material::Make("Default UI Material", engine::Shader::Find("UI/Default"));
  engine::MaterialRef copy = engine::Material::CopyOf(baseMaterial ? *baseMaterial : *uiDefault);
  copy->SetInt("_StencilComp", kNotEqual);
  return copy;
}
