/*
 * Checks that the world pose a transform keeps between reads is still right after a change to its
 * own local values, to a node above it or to the hierarchy. Tree builds two small hierarchies and
 * reads every pose once, so that there is a kept value which could go stale. Poses then rebuilds
 * the same chain of local values in new nodes and compares the two results bit for bit. The last
 * tests follow version(), the count that tells a reader whether the world pose has changed since
 * it last looked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Compares the raw bytes, with no tolerance: even 0.0 and -0.0 count as different. This suits two
// poses computed by the same steps from the same inputs, and it relies on the types having no
// padding bytes.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// root -> mid -> leaf, and a second tree other -> otherChild, all turned, scaled and moved off the
// origin so that every level's values reach the leaf.
struct Tree {
  Node* root = nullptr;
  Node* mid = nullptr;
  Node* leaf = nullptr;
  Node* other = nullptr;
  Node* otherChild = nullptr;

  // Parents are created before their children because CreateNode takes the parent as an argument.
  // Tree never destroys the nodes, so they stay in the host when a Tree goes out of scope.
  explicit Tree(Engine& host) {
    root = host.CreateNode("root");
    mid = host.CreateNode("mid", root);
    leaf = host.CreateNode("leaf", mid);
    other = host.CreateNode("other");
    otherChild = host.CreateNode("otherChild", other);
    Set(*root, {1, 2, 3}, {10, 20, 30}, {2, 2, 2});
    Set(*mid, {0.5f, -1, 4}, {-35, 5, 80}, {1, 0.5f, 3});
    Set(*leaf, {3, 0.25f, -2}, {7, 190, -12}, {0.75f, 1, 1});
    Set(*other, {-6, 0, 9}, {0, 90, 0}, {1, 1, 1});
    Set(*otherChild, {0, 3, 0}, {45, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Every node holds a composed pose before the change under test.
    for (Node* n : all()) (void)n->transform.position();
  }
  static void Set(Node& n, Vec3 p, Vec3 euler, Vec3 s) {
    n.transform.SetLocalPosition(p);
    n.transform.SetLocalEulerAngles(euler);
    n.transform.SetLocalScale(s);
  }
  std::vector<Node*> all() const { return {root, mid, leaf, other, otherChild}; }
};

class Poses : public EngineTest {
 protected:
  struct Pose {
    Vec3 position, scale;
    Quat rotation;
  };
  // The pose that nodes which never composed before give for the same chain of local values.
  Pose Fresh(const Node& n) {
    std::vector<const Node*> chain;
    // Walks up to the root and inserts each node at the front, so the chain ends up in root-first
    // order.
    for (const Node* p = &n; p; p = p->parent()) chain.insert(chain.begin(), p);
    Node* copy = nullptr;
    for (const Node* p : chain) {
      // `copy` is null on the first pass, which makes a root; after that each new node hangs under
      // the one before it.
      copy = Make("fresh", copy);
      copy->transform.SetLocalPosition(p->transform.localPosition());
      // Copied as a quaternion, because a detour through Euler angles could change the last bits
      // and fail the exact comparison.
      copy->transform.SetLocalRotation(p->transform.localRotation());
      copy->transform.SetLocalScale(p->transform.localScale());
    }
    // The first read of a pose in the copied chain, made only once every local value is in place.
    return {copy->transform.position(), copy->transform.lossyScale(), copy->transform.rotation()};
  }
  void ExpectCurrent(const Node& n) {
    Pose want = Fresh(n);
    EXPECT_TRUE(SameBits(n.transform.position(), want.position)) << "position of " << n.name;
    EXPECT_TRUE(SameBits(n.transform.rotation(), want.rotation)) << "rotation of " << n.name;
    EXPECT_TRUE(SameBits(n.transform.lossyScale(), want.scale)) << "scale of " << n.name;
  }
};

}  // namespace

TEST_F(Poses, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> change;
  };
  const std::vector<Case> cases = {
      {"leaf's own position", [](Tree& t) { t.leaf->transform.SetLocalPosition({9, 9, 9}); }},
      {"leaf's own rotation", [](Tree& t) { t.leaf->transform.SetLocalEulerAngles({0, 45, 0}); }},
      {"parent moved", [](Tree& t) { t.mid->transform.SetLocalPosition({-4, 0, 1}); }},
      {"parent placed in world space", [](Tree& t) { t.mid->transform.SetPosition({100, 50, -25}); }},
      {"root turned", [](Tree& t) { t.root->transform.Rotate({0, 33, 0}); }},
      {"root scaled", [](Tree& t) { t.root->transform.SetLocalScale({1, -3, 0.5f}); }},
      {"leaf reparented, world pose kept", [](Tree& t) { t.leaf->SetParent(t.otherChild); }},
      {"leaf reparented, local values kept", [](Tree& t) { t.leaf->SetParent(t.otherChild, false); }},
      {"parent reparented with the leaf below it", [](Tree& t) { t.mid->SetParent(t.other, false); }},
      {"leaf made a root", [](Tree& t) { t.leaf->SetParent(nullptr, false); }},
      // The new parent's own pose is stale (its parent just moved) when the leaf joins it.
      {"reparented under a parent not read since its own parent moved",
       [](Tree& t) {
         t.other->transform.SetLocalPosition({0, -7, 0});
         t.leaf->SetParent(t.otherChild, false);
       }},
      // Marking stops at a node already marked: the leaf, left stale by the first move while its
      // parent was read again, must still see the second.
      {"parent read between two moves of the root",
       [](Tree& t) {
         // Traced through: this move marks root, mid and leaf, and the read of mid brings root and
         // mid up to date while the leaf stays marked. Moving mid marks it again, so the final
         // move finds both mid and leaf already marked.
         t.root->transform.SetLocalPosition({5, 5, 5});
         (void)t.mid->transform.position();
         t.mid->transform.SetLocalPosition({1, 1, 1});
         t.root->transform.SetLocalPosition({6, 6, 6});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t(host());  // a tree of its own per case
    c.change(t);
    // Checks every node and not just the leaf, so a change that wrongly disturbs a parent or the
    // other tree is caught too.
    for (Node* n : t.all()) ExpectCurrent(*n);
  }
}

TEST_F(Poses, AReparentKeepingTheWorldPoseLeavesItWhereItWas) {
  Tree t(host());
  const Vec3 before = t.leaf->transform.position();
  const Quat turned = t.leaf->transform.rotation();
  t.leaf->SetParent(t.otherChild);
  // Needs a tolerance, unlike the exact checks above: keeping the world pose means working out new
  // local values under another parent, which brings in rounding.
  EXPECT_NEAR((t.leaf->transform.position() - before).Magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(t.leaf->transform.rotation() == turned);
}

TEST_F(Poses, ADeepChainFollowsItsRoot) {
  Node* top = Make("top");
  Node* n = top;
  for (int i = 0; i < 200; ++i) {
    n = Make("link", n);
    n->transform.SetLocalPosition({0, 1, 0});
    // A turn about the y axis leaves the next link's offset pointing straight up, so the height
    // simply adds up to one unit per link, 200 in all.
    n->transform.SetLocalEulerAngles({0, 1, 0});
  }
  EXPECT_NEAR(n->transform.position().y, 200, 1e-3f);
  top->transform.SetLocalPosition({0, 1000, 0});
  EXPECT_NEAR(n->transform.position().y, 1200, 1e-3f);
  top->transform.SetLocalScale({1, 2, 1});
  // The scale doubles the 200 units below the top node but not the top's own position: 1000 + 2 *
  // 200 = 1400. The tolerance is wider here than for the two reads before.
  EXPECT_NEAR(n->transform.position().y, 1400, 1e-2f);
  ExpectCurrent(*n);
}

TEST_F(Poses, TheChangeCountMovesOnlyWhenTheWorldPoseChanges) {
  // The test also reads `name`: rows that start with "own" and move the leaf are checked for
  // leaving the counts of mid and root alone. A new row about the leaf's own values needs the same
  // prefix to get that check.
  struct Case {
    const char* name;
    std::function<void(Tree&)> change;
    bool leafMoves;
  };
  const std::vector<Case> cases = {
      {"own position written unchanged", [](Tree& t) { t.leaf->transform.SetLocalPosition({3, 0.25f, -2}); }, false},
      {"own rotation written unchanged",
       [](Tree& t) { t.leaf->transform.SetLocalRotation(t.leaf->transform.localRotation()); }, false},
      {"world position written where it is",
       [](Tree& t) { t.root->transform.SetPosition(t.root->transform.position()); }, false},
      {"moved away and back before a read",
       [](Tree& t) {
         t.mid->transform.SetLocalPosition({0, 0, 0});
         // Writes back the value Tree gave mid. Since nothing was read in between, the pose
         // composed next equals the last one that was read, and the count has to stay.
         t.mid->transform.SetLocalPosition({0.5f, -1, 4});
       },
       false},
      {"a sibling tree moved", [](Tree& t) { t.other->transform.SetLocalPosition({1, 1, 1}); }, false},
      {"switched off and on", [](Tree& t) {
         t.mid->SetActive(false);
         t.mid->SetActive(true);
       }, false},
      {"own position", [](Tree& t) { t.leaf->transform.SetLocalPosition({3, 0.25f, -1}); }, true},
      {"own scale", [](Tree& t) { t.leaf->transform.SetLocalScale({1, 1, 1}); }, true},
      {"grandparent moved", [](Tree& t) { t.root->transform.Translate({0, 0.001f, 0}); }, true},
      {"parent turned", [](Tree& t) { t.mid->transform.Rotate({0, 0, 1}); }, true},
      {"reparented without keeping the world pose", [](Tree& t) { t.leaf->SetParent(t.other, false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t(host());
    // Taken before the change as the baseline. The tests compare counts only for being equal or
    // different, never for how far they moved.
    const uint64_t leafBefore = t.leaf->transform.version();
    const uint64_t midBefore = t.mid->transform.version();
    const uint64_t rootBefore = t.root->transform.version();
    c.change(t);
    EXPECT_EQ(t.leaf->transform.version() != leafBefore, c.leafMoves);
    EXPECT_EQ(t.leaf->transform.version(), t.leaf->transform.version()) << "reading again changes nothing";
    // A change below a node never reaches it.
    if (c.leafMoves && std::string(c.name).starts_with("own")) {
      EXPECT_EQ(t.mid->transform.version(), midBefore);
      EXPECT_EQ(t.root->transform.version(), rootBefore);
    }
  }
}

TEST_F(Poses, EveryMoveBetweenTwoReadsOfTheCountIsSeen) {
  Tree t(host());
  const uint64_t seen = t.leaf->transform.version();
  t.root->transform.SetLocalPosition({0, 0, 0});
  t.mid->transform.SetLocalPosition({0, 0, 0});  // the leaf is already stale: marking stops at it
  // Two moves lie between the reads, and only a difference is required, not one step of the count
  // per move.
  EXPECT_NE(t.leaf->transform.version(), seen);
  const uint64_t again = t.leaf->transform.version();
  // The read just above brought the leaf up to date, so this move has to mark it afresh; a mark
  // lost at that point would leave the count unchanged.
  t.mid->transform.SetLocalPosition({1, 0, 0});
  EXPECT_NE(t.leaf->transform.version(), again);
}
