/*
 * Keeps one table of shaders by name for the whole process and gives each material its own maps of
 * floats, colours, vectors and textures plus a keyword set. Materials hold shaders through shared
 * pointers into that table, so a later Register or SetSupported on the same name shows in
 * materials that already use the shader. Setters accept a property name whether or not the shader
 * declares it.
 */
#include "engine/rendering/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Built on first use, so it is ready even when another file's static initialiser looks up a
// shader. The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
    for (const char* name : {"Standard", "Unlit/Color", "Unlit/Texture", "UI/Default", "Sprites/Default",
                             "Skybox/Procedural", "Skybox/6 Sided", "Particles/Standard Unlit", "Hidden/BlitCopy"}) {
      m[name] = std::make_shared<Shader>(name, true, 1, std::vector<std::string>{"_Color", "_MainTex"});
    }
    return m;
  }();
  return shaders;
}

// Looks up first so that a std::string key is built just for a new name; an existing entry is
// overwritten in place.
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V value) {
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

// Returns by value, so the result stays valid when the map changes later. One name can hold a
// float and a colour at once, since each kind has its own map.
template <typename Map>
auto Get(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

std::shared_ptr<const Texture> Texture::Make(std::string name, int width, int height) {
  return std::make_shared<Texture>(std::move(name), width, height);
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::shared_ptr<const Shader> Shader::Register(std::string name, bool supported, int passCount,
                                               std::vector<std::string> properties) {
  auto& r = Registry();
  auto it = r.find(name);
  // Updates the existing object instead of replacing it: ShaderRefs handed out earlier must keep
  // pointing at the registered shader.
  if (it != r.end()) {
    it->second->isSupported = supported;
    it->second->passCount = passCount;
    it->second->properties = std::move(properties);
    return it->second;
  }
  // The name is copied here because the next statement moves it into the map key.
  auto shader = std::make_shared<Shader>(name, supported, passCount, std::move(properties));
  r.emplace(std::move(name), shader);
  return shader;
}

bool Shader::SetSupported(std::string_view name, bool supported) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it == r.end()) return false;
  it->second->isSupported = supported;
  return true;
}

bool Shader::Declares(std::string_view property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

Material::Material(ShaderRef s, std::string n) : name(std::move(n)), shader(std::move(s)) {}

std::shared_ptr<Material> Material::Make(std::string n, ShaderRef s) {
  return std::make_shared<Material>(std::move(s), std::move(n));
}

std::shared_ptr<Material> Material::CopyOf(const Material& source) { return std::make_shared<Material>(source); }

void Material::SetFloat(std::string_view p, float value) { Put(floats_, p, value); }
float Material::GetFloat(std::string_view p) const { return Get(floats_, p, 0.0f); }
// Rounds to nearest, halves away from zero: a stored 2.5 reads as 3 and -2.5 as -3.
int Material::GetInt(std::string_view p) const { return static_cast<int>(std::lround(GetFloat(p))); }
void Material::SetColor(std::string_view p, const Color& value) { Put(colors_, p, value); }
Color Material::GetColor(std::string_view p) const { return Get(colors_, p, Color::Clear()); }
void Material::SetVector(std::string_view p, const Vec4& value) { Put(vectors_, p, value); }
Vec4 Material::GetVector(std::string_view p) const { return Get(vectors_, p, Vec4::Zero()); }
void Material::SetTexture(std::string_view p, TextureRef texture) { Put(textures_, p, std::move(texture)); }
TextureRef Material::GetTexture(std::string_view p) const { return Get(textures_, p, TextureRef{}); }

// A texture set to null still counts as set here, though GetTexture then returns the same null as
// for an unknown name.
bool Material::HasProperty(std::string_view p) const {
  return (shader && shader->Declares(p)) || floats_.count(p) || colors_.count(p) || vectors_.count(p) ||
         textures_.count(p);
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(keyword) != 0; }

// Replaces whole maps rather than merging, so a property set on this material but absent from
// `other` is lost. Textures are shared, not duplicated; name and renderQueue stay as they were.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  floats_ = other.floats_;
  colors_ = other.colors_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
}

}  // namespace engine
