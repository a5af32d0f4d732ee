/*
 * Copies node trees with Instantiate and checks that the copy stands on its own. Source trees are
 * built in the asset scene, where components do not run, or in the live scene through the fixture.
 * Linker carries the handles to follow and counts its OnCreate calls, so a test can tell both
 * where a copied handle points and whether its owner has woken. Recaller takes handles while a
 * copy is waking, which must come after the remapping of copied ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Holds handles as a node, a component and a vector, since each form has to be found and remapped.
// `created` is 0 until the component wakes.
class Linker : public Component {
  ENGINE_COMPONENT(Linker)
 public:
  Ref<Node> target;
  Ref<Node> outside;
  Ref<Linker> peer;
  std::vector<Ref<Node>> points;
  int value = 0;
  int created = 0;
  void OnCreate() override { ++created; }
};

class Copies : public EngineTest {};

}  // namespace

TEST_F(Copies, HandlesInsideTheCopiedTreeAreRemappedAndOutsideOnesKept) {
  Node* world = Make("world");
  Node* tmpl = host().AssetScene().CreateNode("Enemy");
  Node* gun = host().AssetScene().CreateNode("Gun", tmpl);
  Node* wp = host().AssetScene().CreateNode("Waypoint", tmpl);
  auto* root = tmpl->AddComponent<Linker>();
  auto* onGun = gun->AddComponent<Linker>();
  root->target = gun;
  root->outside = world;
  root->peer = onGun;
  root->points = {Ref<Node>(gun), Ref<Node>(wp)};
  root->value = 7;
  gun->transform.SetLocalPosition({1, 2, 3});
  EXPECT_EQ(root->created, 0) << "templates never run";

  // The root is placed at x = 10 and Gun keeps its local (1, 2, 3), so the copied Gun ends up at
  // (11, 2, 3).
  Node* copy = host().Instantiate(*tmpl, Vec3{10, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Enemy (copy)");
  auto* c = copy->GetComponent<Linker>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value, 7);
  EXPECT_EQ(c->created, 1);
  EXPECT_EQ(c->target.Get(), copy->Find("Gun"));
  EXPECT_EQ(c->outside.Get(), world);
  EXPECT_EQ(c->peer.Get(), copy->Find("Gun")->GetComponent<Linker>());
  ASSERT_EQ(c->points.size(), 2u);
  EXPECT_EQ(c->points[1].Get(), copy->Find("Waypoint"));
  EXPECT_EQ(root->target.Get(), gun) << "the template keeps its own handles";
  EXPECT_EQ(copy->Find("Gun")->transform.position(), (Vec3{11, 2, 3}));

  // A copy of a copy remaps again, and destroying the copy leaves the template intact.
  Node* second = host().Instantiate(*copy);
  EXPECT_EQ(second->name, "Enemy (copy) (copy)");
  EXPECT_EQ(second->GetComponent<Linker>()->target.Get(), second->Find("Gun"));
  Ref<Node> copyRef(copy);
  Ref<Linker> copiedLinker(c);
  // Taken from `c` while it still exists: `c` is a raw pointer into the copy and must not be used
  // once the copy is destroyed.
  Ref<Linker> copiedGunLinker(c->peer);
  host().Destroy(copy);
  // Destroy waits for the end of a frame, so the handles read absent only after one has run.
  Frames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_FALSE(copiedLinker) << "the copy's components go with it";
  EXPECT_FALSE(copiedGunLinker);
  EXPECT_EQ(Ref<Linker>(root), root) << "the template's own are untouched";
  EXPECT_EQ(root->target.Get(), gun);
  EXPECT_EQ(root->peer.Get(), onGun);
  EXPECT_EQ(second->GetComponent<Linker>()->outside.Get(), world) << "a copy of the copy outlives it";
}

namespace {
// Copies, in its OnCreate or OnEnable, handles held outside the copied tree.
class Recaller : public Component {
  ENGINE_COMPONENT(Recaller)
 public:
  // Static, so these handles are not part of the tree being copied. As ordinary fields they would
  // be remapped to the copy before any hook could read them.
  static inline Ref<Node> templateNode;
  static inline Ref<Linker> templatePart;
  // Set on the template and carried over by the copy, where it picks the hook that recalls.
  bool inEnable = false;
  Ref<Node> seenNode;
  Ref<Linker> seenPart;
  void OnCreate() override {
    if (!inEnable) Recall();
  }
  void OnEnable() override {
    if (inEnable) Recall();
  }

 private:
  void Recall() {
    seenNode = templateNode;
    seenPart = templatePart;
  }
};
}  // namespace

TEST_F(Copies, HandlesMadeWhileTheCopyWakesAreNotRemapped) {
  Node* tmpl = host().AssetScene().CreateNode("Turret");
  auto* part = host().AssetScene().CreateNode("Barrel", tmpl)->AddComponent<Linker>();
  Recaller::templateNode = tmpl;
  Recaller::templatePart = part;
  struct Case {
    const char* what;
    bool inEnable;
    bool placed;
  };
  // Both hooks are tried with both forms of Instantiate, with and without a position, so neither
  // form may remap after waking the copy.
  const Case cases[] = {{"OnCreate", false, false}, {"OnEnable", true, false}, {"OnCreate, placed", false, true},
                        {"OnEnable, placed", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* recaller = tmpl->AddComponent<Recaller>();
    recaller->inEnable = c.inEnable;
    Node* copy = c.placed ? host().Instantiate(*tmpl, Vec3{1, 2, 3}, Quat::Identity()) : host().Instantiate(*tmpl);
    auto* r = copy->GetComponent<Recaller>();
    EXPECT_EQ(r->seenNode.Get(), tmpl) << "a handle to the template stays one";
    EXPECT_EQ(r->seenPart.Get(), part);
    host().DestroyNow(copy);
    // The template outlives each case, so its Recaller is removed; otherwise the next copy would
    // hold two and GetComponent could return the wrong one.
    host().DestroyNow(recaller);
  }
  // Statics outlast the test, so they are emptied before its nodes go away.
  Recaller::templateNode.Reset();
  Recaller::templatePart.Reset();
}

TEST_F(Copies, InactivePartsOfACopyWakeWhenActivated) {
  Node* tmpl = host().AssetScene().CreateNode("Popup");
  Node* inner = host().AssetScene().CreateNode("Inner", tmpl);
  inner->SetActive(false);
  inner->AddComponent<Linker>();
  Node* copy = host().Instantiate(*tmpl);
  auto* l = copy->Find("Inner")->GetComponent<Linker>();
  // The copied root is active, but Inner's own inactive state was copied too, so its component has
  // not been created yet.
  EXPECT_EQ(l->created, 0);
  copy->Find("Inner")->SetActive(true);
  EXPECT_EQ(l->created, 1);
}

TEST_F(Copies, TemplatesAreBuiltOnceByKeyAndUnknownKeysAreLogged) {
  int builds = 0;
  Assets::RegisterTemplate("Crate", [&](Node& root) {
    ++builds;
    root.AddComponent<Linker>()->value = 3;
  });
  Node* t = Assets::Template("Crate");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Assets::Template("Crate"), t);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(t->GetComponent<Linker>()->created, 0) << "templates never run";
  t->GetComponent<Linker>()->value = 9;  // game code may change a template before copying it
  // Reads 9 and not the builder's 3: the copy is taken from the template as it stands now, without
  // building it again.
  EXPECT_EQ(host().Instantiate(*t)->GetComponent<Linker>()->value, 9);
  EXPECT_EQ(Assets::Template("Nope"), nullptr);
  EXPECT_TRUE(log_.Contains("Nope"));
}

TEST_F(Copies, ATreeCopiedUnderOneOfItsOwnNodesIsCopiedAsItWas) {
  Node* root = Make("Root");
  Node* arm = Make("Arm", root);
  // This handle points upwards, from Hand to its parent, and must still land inside the copy.
  Make("Hand", arm)->AddComponent<Linker>()->target = arm;
  // Root then holds Arm and the first copy; the second copy, made under Arm, holds both of those.
  const struct {
    Node* into;
    size_t copiedChildren;
  } cases[] = {{root, 1}, {arm, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.into->name);
    const size_t before = c.into->childCount();
    Node* copy = host().Instantiate(*root, c.into);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), c.into);
    // The new parent gains exactly one child: Root goes from 1 to 2, and then Arm from 1 to 2.
    EXPECT_EQ(c.into->childCount(), before + 1);
    EXPECT_EQ(copy->childCount(), c.copiedChildren);
    ASSERT_NE(copy->Find("Arm"), nullptr);
    // In the second case the copy hangs under the original Arm. Were it attached before its
    // source's children were gathered, the copied Arm would hold Hand and a further copy, making
    // 2.
    EXPECT_EQ(copy->Find("Arm")->childCount(), 1u) << "the copy does not hold a copy of itself";
    EXPECT_EQ(copy->Find("Arm/Hand")->GetComponent<Linker>()->target.Get(), copy->Find("Arm"));
  }
}
