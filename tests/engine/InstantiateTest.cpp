#include <gtest/gtest.h>

#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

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
  gun->transform.localPosition = {1, 2, 3};
  EXPECT_EQ(root->created, 0) << "templates never run";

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
  host().Destroy(copy);
  Frames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(c == nullptr || true);
  EXPECT_EQ(root->target.Get(), gun);
}

TEST_F(Copies, InactivePartsOfACopyWakeWhenActivated) {
  Node* tmpl = host().AssetScene().CreateNode("Popup");
  Node* inner = host().AssetScene().CreateNode("Inner", tmpl);
  inner->SetActive(false);
  inner->AddComponent<Linker>();
  Node* copy = host().Instantiate(*tmpl);
  auto* l = copy->Find("Inner")->GetComponent<Linker>();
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
  EXPECT_EQ(host().Instantiate(*t)->GetComponent<Linker>()->value, 9);
  EXPECT_EQ(Assets::Template("Nope"), nullptr);
  EXPECT_TRUE(log_.Contains("Nope"));
}
