/*
 * Checks how UI rectangles are sized and placed, and how points travel between screen, world and
 * local space. HudLayout sets up a canvas with a bar, a corner badge and a scaled icon, and the
 * tests change scale factor, screen size or node scale and compare with values worked out by hand.
 * A child's rectangle follows from its parent's size, its anchors, pivot, size delta and anchored
 * position, and the point conversions then go through each scale on the way up. Further tests
 * cover image fill and native size, rich text stripping, group alpha and the layout rebuild
 * counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A 1920 x 1080 screen with an overlay canvas holding a stretched bottom bar and a top-right corner
// badge with a half-scale icon in its middle.
class HudLayout : public EngineTest {
 protected:
  HudLayout() {
    Node* c = Make("Canvas");
    canvas = c->AddComponent<UiCanvas>();
    canvasRect = &UiRect::Of(*c);
    // Anchored to the whole bottom edge, so the width is the canvas width plus the size delta:
    // 1920 - 40 = 1880. The height has no anchor span and is simply 100.
    bar = &Place(Make("Bar", c), {0, 0}, {1, 0}, {0.5f, 0}, {-40, 100}, {0, 20});
    // Both anchors and the pivot sit at the top right, so the rectangle extends left and down from
    // a point 10 units inside the corner.
    corner = &Place(Make("Corner", c), {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -10});
    icon = &Place(Make("Icon", &corner->node()), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0});
    icon->transform().SetLocalScale({0.5f, 0.5f, 1});
  }
  // Sets all five layout values, so the expected numbers don't depend on a new rectangle's
  // defaults.
  static UiRect& Place(Node* n, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchored) {
    UiRect& r = UiRect::Of(*n);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = sizeDelta;
    r.anchoredPosition = anchored;
    return r;
  }
  UiCanvas* canvas;
  UiRect* canvasRect;
  UiRect* bar;
  UiRect* corner;
  UiRect* icon;
};

// Compares with a tolerance because the layout values are floats that have been through several
// scales.
void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

}  // namespace

// Positions are measured from the canvas centre. At scale 2 the canvas is 1920 / 2 = 960 by 540
// units, the bar is 960 - 40 = 920 wide and sits at y = -270 + 20 = -250, and the corner lies at
// (480 - 10, 270 - 10) = (470, 260).
TEST_F(HudLayout, RectanglesFollowAnchorsPivotSizeDeltaAndTheCanvasScale) {
  struct Case {
    float scaleFactor;
    Vec2 screen;
    Vec2 canvasSize, barSize, barPosition, cornerPosition;
  } cases[] = {
      {1, {1920, 1080}, {1920, 1080}, {1880, 100}, {0, -520}, {950, 530}},
      {2, {1920, 1080}, {960, 540}, {920, 100}, {0, -250}, {470, 260}},
      {1, {1280, 720}, {1280, 720}, {1240, 100}, {0, -340}, {630, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaleFactor);
    canvas->scaleFactor = c.scaleFactor;
    Ui::SetScreenSize(c.screen);
    ExpectNear(canvasRect->size(), c.canvasSize, "canvas size");
    ExpectNear(bar->size(), c.barSize, "bar size");
    ExpectNear(bar->localPosition(), c.barPosition, "bar position");
    ExpectNear(corner->localPosition(), c.cornerPosition, "corner position");
    // The local rectangle is measured from the pivot. With the pivot at the top right, a 200 x 80
    // badge runs from (-200, -80) to (0, 0) at any canvas scale.
    Rect2D r = corner->rect();
    ExpectNear(r.min(), {-200, -80}, "corner rect min");
    ExpectNear(r.max(), {0, 0}, "corner rect max");
  }
  // Axis 0 is the width. The bar stays stretched across the last case's 1280 units, so its size
  // delta has to make up the difference: 500 - 1280 = -780.
  bar->SetSizeWithCurrentAnchors(0, 500);
  EXPECT_FLOAT_EQ(bar->size().x, 500);
}

// With scale 2 the corner's pivot is at screen (960 + 2 * 470, 540 + 2 * 260) = (1900, 1060). The
// icon's centre is 100 units left of it and 40 below, at (1700, 980). Screen x = 1710 is 10 pixels
// further right, which is 5 canvas units and, at the icon's half scale, 10 local units.
TEST_F(HudLayout, ScreenPointsMapToLocalPointsAndBackThroughScaledParents) {
  canvas->scaleFactor = 2;
  struct Case {
    const char* label;
    UiRect* rect;
    Vec2 screen;
    Vec2 local;
    bool inside;
  } cases[] = {
      {"corner pivot", corner, {1900, 1060}, {0, 0}, true},
      {"inside the corner", corner, {1800, 1000}, {-50, -30}, true},
      {"right of the corner", corner, {1910, 1070}, {5, 5}, false},
      {"half-scale icon", icon, {1710, 980}, {10, 0}, true},
      {"screen centre on the canvas", canvasRect, {960, 540}, {0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Vec2 local;
    // Points outside the rectangle convert as well, as the case (5, 5) shows. Containment is a
    // separate question, asked below.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*c.rect, c.screen, nullptr, local));
    ExpectNear(local, c.local, "local point");
    EXPECT_EQ(RectUtility::RectangleContainsScreenPoint(*c.rect, c.screen), c.inside);
    Vec2 back;
    ASSERT_TRUE(RectUtility::LocalPointToScreenPoint(*c.rect, local, nullptr, back));
    ExpectNear(back, c.screen, "back to the screen");
  }
  // A scale of zero can't be undone, so no local point exists and the conversion reports failure.
  icon->transform().SetLocalScale({0, 0, 1});
  Vec2 local;
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(*icon, {0, 0}, nullptr, local));
}

TEST_F(HudLayout, AWorldPointReachesTheCanvasThroughTheCameraCallback) {
  canvas->scaleFactor = 2;
  UiCameraView camera;
  // Maps (1, 2) to (970, 560). That is (10, 20) pixels from the screen centre, or (5, 10) canvas
  // units at scale 2.
  camera.worldToScreen = [](const Vec3& w) { return Vec3{w.x * 10 + 960, w.y * 10 + 540, w.z}; };
  Vec2 screen = RectUtility::WorldToScreenPoint(&camera, {1, 2, 5});
  ExpectNear(screen, {970, 560}, "through the camera");
  ExpectNear(RectUtility::WorldToScreenPoint(nullptr, {1, 2, 5}), {1, 2}, "an overlay's world is the screen");
  Vec2 onCanvas;
  ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, nullptr, onCanvas));
  ExpectNear(onCanvas, {5, 10}, "canvas point");
}

// A world-space canvas is reached by casting a ray. Screen (1060, 640) gives a ray from (1, 1, 0)
// along z, which meets the canvas plane at (1, 1, 10). Divided by the node's scale of 0.01 that is
// local (100, 100).
TEST_F(EngineTest, AWorldSpaceCanvasTakesScreenPointsThroughTheCamerasRay) {
  Node* n = Make("Label Canvas");
  auto* world = n->AddComponent<UiCanvas>();
  world->renderMode = RenderMode::WorldSpace;
  n->transform.SetLocalPosition({0, 0, 10});
  n->transform.SetLocalScale({0.01f, 0.01f, 0.01f});
  UiRect& rect = UiRect::Of(*n);
  rect.sizeDelta = {400, 300};
  Vec3 rayDirection{0, 0, 1};
  // Captures rayDirection by reference, so turning the ray round later needs no new callback.
  world->worldCamera.screenPointToRay = [&](const Vec2& s, Vec3& origin, Vec3& direction) {
    origin = {(s.x - 960) / 100, (s.y - 540) / 100, 0};
    direction = rayDirection;
  };
  world->worldCamera.worldToScreen = [](const Vec3& w) { return Vec3{w.x * 100 + 960, w.y * 100 + 540, w.z}; };

  ExpectNear(rect.size(), {400, 300}, "a world-space canvas is as big as its size delta");
  Vec2 local;
  ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(rect, {1060, 640}, nullptr, local));
  ExpectNear(local, {100, 100}, "hit on the canvas plane");
  Vec2 screen;
  ASSERT_TRUE(RectUtility::LocalPointToScreenPoint(rect, local, nullptr, screen));
  ExpectNear(screen, {1060, 640}, "and back");

  rayDirection = {0, 0, -1};  // looking away from the canvas
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(rect, {1060, 640}, nullptr, local));
  // Clears the camera callbacks. Without a ray the screen point can't be placed on the canvas, so
  // the conversion fails.
  world->worldCamera = {};
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(rect, {1060, 640}, nullptr, local));
}

TEST_F(HudLayout, ImagesClampTheirFillAndTakeTheSpritesNativeSize) {
  // Hides the fixture's bar of the same name within this test.
  auto* bar = Make("Progress", &corner->node())->AddComponent<Image>();
  struct Case {
    float set, fill;
  } fills[] = {{0.25f, 0.25f}, {-1, 0}, {7, 1}, {1, 1}, {0, 0}};
  for (const auto& c : fills) {
    bar->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.set;
  }

  bar->SetNativeSize();  // no sprite: nothing changes
  EXPECT_FALSE(bar->node().GetComponent<UiRect>());
  // The native size is pixels times the canvas reference divided by the sprite's pixels per unit:
  // 64 * 100 / 200 = 32, and 64 * 50 / 100 = 32.
  struct SizeCase {
    float ppu, reference;
    Vec2 size;
  } sizes[] = {{100, 100, {64, 32}}, {200, 100, {32, 16}}, {100, 50, {32, 16}}};
  for (const auto& c : sizes) {
    canvas->referencePixelsPerUnit = c.reference;
    bar->sprite = Sprite::Make("icon_gold", 64, 32, c.ppu);
    bar->SetNativeSize();
    UiRect* r = bar->node().GetComponent<UiRect>();
    ASSERT_NE(r, nullptr);
    ExpectNear(r->size(), c.size, "native size");
    // Equal anchors leave no stretch, so the size delta alone gives the size.
    EXPECT_EQ(r->anchorMin, r->anchorMax);
  }
  EXPECT_EQ(bar->spriteName(), "icon_gold");
}

// Known tags are matched whole and in either case, so <bold> stays although it begins like <b>.
// Removing a tag leaves the spaces around it, hence the two in "Gold  x2".
TEST(Label, PlainTextDropsRichTextTagsAndKeepsEverythingElse) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"<b>LEVEL</b> 12", "LEVEL 12"},
      {"<color=#00FF00>GO</color>!", "GO!"},
      {"<COLOR=\"red\"><size=40>Boss</size></COLOR>", "Boss"},
      {"<i>a</i> < b > c", "a < b > c"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"<bold>x", "<bold>x"},
      {"Gold <sprite=3> x2<quad size=20 x=0/>", "Gold  x2"},
      {"unclosed <b", "unclosed <b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Label::StripRichText(c.text), c.plain) << c.text;
  Label label;
  label.text = "<b>x</b>";
  label.supportRichText = false;
  EXPECT_EQ(label.plainText(), "<b>x</b>");
}

// The effective alpha is the product over the enabled groups from the node upwards: 0.5 * 1, then
// 0.5 * 0.5 = 0.25, then 0.5 again once the inner group is disabled.
TEST_F(HudLayout, GroupsMultiplyAlphaAndLayoutRebuildsAreCounted) {
  auto* outer = canvasRect->node().AddComponent<UiGroup>();
  outer->alpha = 0.5f;
  auto* inner = corner->node().AddComponent<UiGroup>();
  inner->alpha = 2;  // counts as 1
  EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(icon->node()), 0.5f);
  inner->alpha = 0.5f;
  EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(icon->node()), 0.25f);
  inner->SetEnabled(false);
  EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(icon->node()), 0.5f);

  // The counter is shared by the whole process, so the test compares the difference. A rebuild
  // request with a null rectangle counts too.
  int64_t before = LayoutRebuilder::rebuildCount();
  LayoutRebuilder::ForceRebuildLayoutImmediate(corner);
  LayoutRebuilder::ForceRebuildLayoutImmediate(nullptr);
  EXPECT_EQ(LayoutRebuilder::rebuildCount(), before + 2);
}
