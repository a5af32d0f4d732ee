/*
 * Pins down when renderers share a material and when one gets its own copy, and with that shader
 * lookup, visibility and render settings. Asking a renderer for material() gives it a private copy
 * that also replaces its shared reference, so later edits stay off the asset and off other
 * renderers. The order of calls therefore matters: sharedMaterial() has to be read before
 * material() to see what was assigned. Shaders and render settings are reached through static
 * calls, with the settings following the current engine host.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialRef;
using engine::MeshRenderer;

// One kind of property: change writes a value through the material's setter, and changed reads
// that value back. Running changed on both the copy and the shared asset shows whether an edit
// leaked from one to the other.
struct PropertyCase {
  const char* kind;
  std::function<void(Material&)> change;
  std::function<bool(const Material&)> changed;
};

class MaterialTest : public testing_support::EngineTest {};

TEST_F(MaterialTest, ChangingOneRenderersCopyLeavesTheSharedMaterialAlone) {
  auto texture = engine::Texture::Make("Wreck", 64, 64);
  const PropertyCase cases[] = {
      {"float", [](Material& m) { m.SetFloat("_Progress", -0.4f); },
       [](const Material& m) { return m.GetFloat("_Progress") == -0.4f; }},
      {"colour", [](Material& m) { m.SetColor(Color::Black()); }, [](const Material& m) { return m.color() == Color::Black(); }},
      {"int", [](Material& m) { m.SetInt("_StencilComp", 6); }, [](const Material& m) { return m.GetInt("_StencilComp") == 6; }},
      {"texture", [&](Material& m) { m.SetMainTexture(texture); }, [&](const Material& m) { return m.mainTexture() == texture; }},
      {"keyword", [](Material& m) { m.EnableKeyword("TYPE_COLOR"); },
       [](const Material& m) { return m.IsKeywordEnabled("TYPE_COLOR"); }},
  };
  for (const auto& c : cases) {
    MaterialRef shared = Material::Make("Island", engine::Shader::Find("Standard"));
    // These starting values differ from what the float and colour cases write (0.5 against -0.4,
    // white against black), so changed is false on the shared asset unless something leaks into
    // it.
    shared->SetFloat("_Progress", 0.5f);
    shared->SetColor(Color::White());
    auto* first = Make("First")->AddComponent<MeshRenderer>();
    auto* second = Make("Second")->AddComponent<engine::SkinnedMeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // This call makes the copy. The assertion stops the test if it did not, since the edit below
    // would then reach both renderers.
    MaterialRef own = first->material();
    ASSERT_NE(own, shared) << c.kind;
    c.change(*own);
    EXPECT_TRUE(c.changed(*own)) << c.kind;
    EXPECT_FALSE(c.changed(*shared)) << c.kind << ": the shared asset changed";
    EXPECT_EQ(second->sharedMaterial(), shared) << c.kind;
    EXPECT_EQ(first->material(), own) << c.kind << ": one copy per renderer";
    EXPECT_EQ(first->sharedMaterial(), own) << c.kind;
    EXPECT_EQ(own->name, "Island (Instance)");
    // The float case has overwritten _Progress with -0.4, so the other cases are the ones that can
    // show the copy took over the 0.5 set on the original.
    if (std::string(c.kind) != "float") {
      EXPECT_FLOAT_EQ(own->GetFloat("_Progress"), 0.5f) << "copied";
    }
  }
}

TEST_F(MaterialTest, ACopiedRendererMakesItsOwnCopyAndASwappedMaterialIsCopiedAgain) {
  MaterialRef shared = Material::Make("Hull");
  auto* original = Make("Jeep")->AddComponent<MeshRenderer>();
  original->SetSharedMaterial(shared);
  // Gives the original its own copy before it is cloned, so the clone starts from that instance
  // and not from the Hull asset.
  MaterialRef mine = original->material();
  engine::Node* copy = host().Instantiate(original->node());
  auto* copied = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(copied->sharedMaterial(), mine) << "the copy starts with what the original showed";
  EXPECT_NE(copied->material(), mine) << "and makes its own copy when asked";

  MaterialRef seeThrough = Material::Make("Semi");
  // SetMaterial stores the given asset itself; the copy is made at the later material() call, so
  // sharedMaterial() is checked first.
  original->SetMaterial(seeThrough);
  EXPECT_EQ(original->sharedMaterial(), seeThrough);
  EXPECT_NE(original->material(), seeThrough) << "the assigned asset is not changed through material()";
}

TEST_F(MaterialTest, ShadersAreFoundByNameWithASupportedFlag) {
  EXPECT_EQ(engine::Shader::Find("Hidden/Nowhere"), nullptr);
  auto thermal = engine::Shader::Register("Hidden/TestThermal", true, 1, {"_Threshold"});
  EXPECT_EQ(engine::Shader::Find("Hidden/TestThermal"), thermal);
  EXPECT_TRUE(thermal->isSupported);
  // The flag belongs to the registered shader, so a later lookup by the same name sees the change.
  engine::Shader::SetSupported("Hidden/TestThermal", false);
  EXPECT_FALSE(engine::Shader::Find("Hidden/TestThermal")->isSupported);
  Material m(thermal, "Thermal");
  EXPECT_TRUE(m.HasProperty("_Threshold"));
  EXPECT_FALSE(m.HasProperty("_HotColor"));
  // Setting a value is enough to make a property known, even one the shader did not declare.
  m.SetColor("_HotColor", Color::Red());
  EXPECT_TRUE(m.HasProperty("_HotColor"));
  EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
  // Puts the flag back, so a later lookup of this name does not find the shader switched off.
  engine::Shader::SetSupported("Hidden/TestThermal", true);
}

TEST_F(MaterialTest, RenderersAreVisibleOnlyToACameraThatWouldDrawThem) {
  auto* cam = Make("Cam")->AddComponent<engine::Camera>();
  auto* renderer = Make("Box")->AddComponent<MeshRenderer>();
  // The camera keeps its starting pose, which sees z = 20 but not z = -20.
  renderer->transform().SetPosition({0, 0, 20});
  renderer->transform().SetLocalScale({4, 2, 2});
  // Extents are half sizes: a scale of 4, 2, 2 gives 2, 1, 1, so a renderer with no mesh set
  // counts as a unit cube.
  EXPECT_EQ(renderer->bounds().extents, engine::Vec3(2, 1, 1));
  EXPECT_TRUE(renderer->isVisible());
  renderer->transform().SetPosition({0, 0, -20});
  EXPECT_FALSE(renderer->isVisible());
  renderer->transform().SetPosition({0, 0, 20});
  // The box is back in view at this point, so the empty mask is the one thing that can hide it.
  cam->cullingMask = 0;
  EXPECT_FALSE(renderer->isVisible());
}

TEST_F(MaterialTest, RenderSettingsBelongToTheHost) {
  MaterialRef rainy = Material::Make("RainySky");
  engine::RenderSettings::SetSkybox(rainy);
  engine::RenderSettings::SetAmbientLight({0.3088235f, 0.2997405f, 0.2997405f, 1});
  EXPECT_EQ(engine::RenderSettings::skybox(), rainy);
  EXPECT_EQ(engine::RenderSettings::ambientLight(), Color(0.3088235f, 0.2997405f, 0.2997405f, 1));
  // Once a second engine exists, the static calls refer to it, so the sky set above is no longer
  // what they return.
  engine::Engine other;
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
}

}  // namespace
