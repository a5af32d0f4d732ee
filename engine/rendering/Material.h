#pragma once
// Shaders and materials. A shader is looked up by name and says whether this device can run it;
// a material holds named float, colour, vector and texture properties and keywords for one shader.
// Materials are shared assets: a renderer's own copy comes from Renderer::material().
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/rendering/Texture.h"

namespace engine {

class Shader {
 public:
  Shader(std::string name, bool supported, int passes, std::vector<std::string> properties)
      : name(std::move(name)), isSupported(supported), passCount(passes), properties(std::move(properties)) {}

  const std::string name;
  bool isSupported = true;              ///< false: this device cannot run it
  int passCount = 1;
  std::vector<std::string> properties;  ///< property names the shader declares

  /// The shader registered under `name`, or nullptr.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  /// Registers (or updates) a shader; content and tests add theirs. A few common ones exist from the start.
  static std::shared_ptr<const Shader> Register(std::string name, bool supported = true, int passCount = 1,
                                                std::vector<std::string> properties = {});
  /// Marks a registered shader as (un)supported on this device; false when unknown.
  static bool SetSupported(std::string_view name, bool supported);
  bool Declares(std::string_view property) const;
};
using ShaderRef = std::shared_ptr<const Shader>;

class Material {
 public:
  explicit Material(ShaderRef shader = nullptr, std::string name = {});
  /// A copy with the same shader, properties and keywords.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static std::shared_ptr<Material> Make(std::string name, ShaderRef shader = nullptr);
  /// A new material copied from `source` (name kept).
  static std::shared_ptr<Material> CopyOf(const Material& source);

  std::string name;
  ShaderRef shader;
  int renderQueue = 2000;

  void SetFloat(std::string_view property, float value);
  /// 0 when unset.
  float GetFloat(std::string_view property) const;
  /// Ints are kept as floats, as shaders see them.
  void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
  int GetInt(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);
  /// Transparent black when unset.
  Color GetColor(std::string_view property) const;
  void SetVector(std::string_view property, const Vec4& value);
  Vec4 GetVector(std::string_view property) const;
  void SetTexture(std::string_view property, TextureRef texture);
  TextureRef GetTexture(std::string_view property) const;
  /// True when the shader declares it or it was set on this material.
  bool HasProperty(std::string_view property) const;

  /// "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  /// "_MainTex".
  TextureRef mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TextureRef texture) { SetTexture("_MainTex", std::move(texture)); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }
  /// Takes every property and keyword of `other` (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);
  int passCount() const { return shader ? shader->passCount : 0; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vec4, std::less<>> vectors_;
  std::map<std::string, TextureRef, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
};
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
