/*
 * Checks the camera's mapping between world and screen, which camera counts as the main one, and
 * which objects would be drawn. Screen points are in pixels with y upwards, and their z is the
 * signed depth along the camera's view. The mapping is tested both as a round trip and against
 * positions worked out by hand. Screen size is shared state that the projection reads, so tests
 * set it before converting points or rely on the 1920 by 1080 default.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vec3;

class CameraTest : public testing_support::EngineTest {
 protected:
  // The default tag makes the camera a candidate for Camera::main(); another tag keeps it out.
  Camera* MakeCamera(const char* name = "Main Camera", const char* tag = "MainCamera") {
    engine::Node* n = Make(name);
    n->tag = tag;
    return n->AddComponent<Camera>();
  }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct ProjectionCase {
  int width, height;
  Vec3 world;
  // Whether the depth is expected to be positive.
  bool inFront;
};

TEST_F(CameraTest, PointsProjectToTheScreenAndBackInFrontOfAndBehindTheCamera) {
  const ProjectionCase cases[] = {
      {1920, 1080, {0, 1, 0}, true},    {1920, 1080, {3, -2, 25}, true}, {1920, 1080, {-4, 2, -30}, false},
      {1920, 1080, {1, 1, -10.5f}, false}, {800, 1280, {0, 1, 0}, true},   {800, 1280, {3, -2, 25}, true},
      {800, 1280, {-4, 2, -30}, false}, {800, 1280, {7, 0, -20}, false},
  };
  Camera* cam = MakeCamera();
  // Moved and turned about two axes, so that a mistake in the order of the transforms cannot
  // cancel out. The point at z = -10.5 then lies just behind the camera.
  cam->transform().SetPosition({0, 1, -10});
  cam->transform().SetEulerAngles({10, 15, 0});
  for (const auto& c : cases) {
    Screen::SetResolution(c.width, c.height);
    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " point (" +
                       std::to_string(c.world.x) + ", " + std::to_string(c.world.y) + ", " + std::to_string(c.world.z) + ")";
    Vec3 screen = cam->WorldToScreenPoint(c.world);
    EXPECT_EQ(screen.z > 0, c.inFront) << what;
    // The point in the camera's own space gives an independent value for the depth, since the
    // camera looks along its local z.
    Vec3 depthAxis = cam->transform().InverseTransformPoint(c.world);
    EXPECT_NEAR(screen.z, depthAxis.z, 1e-3f) << what << ": z is the signed depth";
    // Going back needs the signed z: a point behind the camera returns to its place only if the
    // mirroring is undone.
    ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 2e-3f, what);
  }
}

struct KnownCase {
  Vec3 world;
  Vec3 screen;
};

TEST_F(CameraTest, KnownPointsLandOnTheCentreAndEdgesAndBehindPointsMirror) {
  Camera* cam = MakeCamera();
  // About 0.577, so at depth 10 the view reaches 5.77 units above and below the centre.
  const float t = std::tan(30.0f * 3.14159265f / 180.0f);  // half of the 60 degree view
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1000, 500}}) {
    Screen::SetResolution(w, h);
    // The vertical angle is fixed and the width follows from it: at 1920 by 1080 the view reaches
    // 5.77 * 1.778, or about 10.26 units, to each side.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // Half of the way to the right edge lands on three quarters of the width, 1440 of 1920 pixels.
    // The same offset behind the camera lands on one quarter, pixel 480.
    const KnownCase cases[] = {
        {{0, 0, 10}, {W / 2, H / 2, 10}},
        {{0, 10 * t, 10}, {W / 2, H, 10}},
        {{-10 * t * aspect, 0, 10}, {0, H / 2, 10}},
        {{5 * t * aspect, -5 * t, 10}, {W * 0.75f, H * 0.25f, 10}},
        // Behind the camera the picture is mirrored through the centre, and z is negative.
        {{5 * t * aspect, 0, -10}, {W * 0.25f, H / 2, -10}},
    };
    for (const auto& c : cases) {
      ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f, std::to_string(w) + " wide");
    }
  }
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughTheScreenPoint) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({2, 0, 0});
  // The middle of the default screen. The ray starts on the near plane, 0.3 in front of the
  // camera, and not at the camera itself.
  engine::Ray centre = cam->ScreenPointToRay(engine::Vec2(960, 540));
  ExpectNear(centre.origin, {2, 0, 0.3f}, 1e-4f, "origin on the near plane");
  ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "forward");
  engine::Ray top = cam->ScreenPointToRay(engine::Vec2(960, 1080));
  EXPECT_NEAR(Vec3::Angle(top.direction, Vec3::Forward()), 30.0f, 0.01f) << "half the field of view";
  Vec3 hit = top.GetPoint(10);
  ExpectNear(cam->WorldToScreenPoint(hit), {960, 1080, cam->transform().InverseTransformPoint(hit).z}, 0.05f,
             "a point on the ray projects back to the same pixel");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled but not tagged as main, so it is passed over although it was created first.
  Camera* ui = MakeCamera("UI Camera", "Untagged");
  Camera* first = MakeCamera();
  Camera* second = MakeCamera("Other");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Switching off the node takes a camera out just as disabling the component does. Only the
  // untagged one is then left in the list.
  second->node().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{ui});
}

TEST_F(CameraTest, LayerCullDistancesAndTheMaskDecideWhatWouldBeDrawn) {
  Camera* cam = MakeCamera();
  // Layer 14 gets its own limit, so 170 is drawn and 190 is not. Layer 0 has none and goes by the
  // far plane, which lies between 990 and 1010.
  cam->layerCullDistances[14] = 180;
  // Clears the bit of layer 5, which hides that layer at any distance.
  cam->cullingMask = ~(1u << 5);
  struct Case {
    int layer;
    float distance;
    bool drawn;
  };
  for (Case c : {Case{14, 170, true}, Case{14, 190, false}, Case{0, 990, true}, Case{0, 1010, false},
                 Case{5, 10, false}, Case{14, 0.1f, false}}) {
    EXPECT_EQ(cam->WouldDraw(c.layer, {0, 0, c.distance}), c.drawn) << "layer " << c.layer << " at " << c.distance;
  }
  // At depth 10 the view reaches only about 10 units to each side, so a point at 500 is outside
  // it.
  EXPECT_FALSE(cam->WouldDraw(0, {500, 0, 10})) << "far off to the side";
}

TEST(ScreenPerHost, StartsAt1920By1080AndKeepsASizeOfAtLeastOnePixel) {
  engine::Engine host;
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  // Zero and negative sizes are raised to 1, which keeps the aspect ratio from dividing by zero.
  Screen::SetResolution(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
