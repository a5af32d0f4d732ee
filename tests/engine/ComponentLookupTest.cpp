#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/rendering/RefList.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// An interface that is not a component, so a cast to it moves the pointer to another base.
struct Scored {
  virtual ~Scored() = default;
  virtual int Score() const = 0;
  int bonus = 7;
};

class Plain : public Component {
  ENGINE_COMPONENT(Plain)
 public:
  int tag = 1;
};

class Scorer : public Plain, public Scored {
  ENGINE_COMPONENT(Scorer)
 public:
  int Score() const override { return 10 * tag + bonus; }
};

// A subclass without its own declaration: it answers to its parent's type facts.
class LateScorer : public Scorer {
 public:
  int Score() const override { return -1; }
};

class Other : public Component {
  ENGINE_COMPONENT(Other)
};

template <typename T>
std::vector<T*> ByLanguage(const Node& node) {
  std::vector<T*> out;
  for (size_t i = 0; i < node.componentCount(); ++i) {
    if (auto* t = dynamic_cast<T*>(node.component(i))) out.push_back(t);
  }
  return out;
}

template <typename T>
void ExpectSameAsDynamicCast(const Node& node) {
  // Twice: the first look-up asks the language and keeps the answer, the second reads what was kept.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<T*> found;
    node.GetComponents(found);
    EXPECT_EQ(found, ByLanguage<T>(node)) << typeid(T).name() << " pass " << pass;
    EXPECT_EQ(node.GetComponent<T>(), found.empty() ? nullptr : found.front());
  }
}

class ComponentLookup : public EngineTest {};

TEST_F(ComponentLookup, TypedLookUpsGiveWhatADynamicCastGivesWithBasesAtAnOffset) {
  Node* n = Make("mixed");
  n->AddComponent<Plain>()->tag = 2;
  n->AddComponent<Other>();
  n->AddComponent<Scorer>()->tag = 3;
  n->AddComponent<LateScorer>()->tag = 4;
  ExpectSameAsDynamicCast<Component>(*n);
  ExpectSameAsDynamicCast<Plain>(*n);
  ExpectSameAsDynamicCast<Scorer>(*n);
  ExpectSameAsDynamicCast<LateScorer>(*n);
  ExpectSameAsDynamicCast<Scored>(*n);
  ExpectSameAsDynamicCast<Other>(*n);

  std::vector<Scored*> scored;
  n->GetComponents(scored);
  ASSERT_EQ(scored.size(), 2u);
  EXPECT_EQ(scored[0]->Score(), 37) << "the interface found sits where the language puts it";
  EXPECT_EQ(scored[1]->Score(), -1);
  // A second node of the same types reads the kept answers.
  Node* again = Make("again");
  again->AddComponent<Scorer>()->tag = 5;
  ASSERT_NE(again->GetComponent<Scored>(), nullptr);
  EXPECT_EQ(again->GetComponent<Scored>()->Score(), 57);
  EXPECT_EQ(again->GetComponent<Other>(), nullptr);
}

TEST_F(ComponentLookup, LookUpsUpAndDownTheTreeSkipWhatIsInactiveInTheTree) {
  // top > middle (inactive) > lower > bottom, each with a Plain tagged by its depth.
  Node* top = Make("top");
  Node* middle = Make("middle", top);
  Node* lower = Make("lower", middle);
  Node* bottom = Make("bottom", lower);
  Node* side = Make("side", top);
  int depth = 0;
  for (Node* n : {top, middle, lower, bottom, side}) n->AddComponent<Plain>()->tag = depth++;
  middle->SetActive(false);

  EXPECT_EQ(bottom->GetComponentInParent<Plain>()->tag, 0) << "the first one above the inactive node";
  EXPECT_EQ(bottom->GetComponentInParent<Plain>(true)->tag, 3);
  EXPECT_EQ(side->GetComponentInParent<Plain>()->tag, 4);
  std::vector<Plain*> below;
  top->GetComponentsInChildren(below);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_EQ(below[0]->tag, 0);
  EXPECT_EQ(below[1]->tag, 4);
  below.clear();
  top->GetComponentsInChildren(below, true);
  EXPECT_EQ(below.size(), 5u);
  EXPECT_EQ(lower->GetComponentInChildren<Plain>(), nullptr);
  EXPECT_EQ(lower->GetComponentInChildren<Plain>(true)->tag, 2);
  top->SetActive(false);
  EXPECT_EQ(side->GetComponentInParent<Plain>(), nullptr);
  EXPECT_EQ(side->GetComponentInParent<Plain>(true)->tag, 4);
}

TEST_F(ComponentLookup, ARegisterListKeepsItsOrderThroughRemovalsReAddsAndDestroys) {
  RefList<Plain> list;
  std::vector<Plain*> items;
  for (int i = 0; i < 40; ++i) {
    Plain* p = Make("item" + std::to_string(i))->AddComponent<Plain>();
    p->tag = i;
    items.push_back(p);
    list.Add(*p);
    list.Add(*p);  // once only
  }
  // Drop the even ones (enough for the list to sweep its gaps), then bring 4 back and destroy 5.
  for (int i = 0; i < 40; i += 2) list.Remove(*items[static_cast<size_t>(i)]);
  list.Remove(*items[0]);  // not there any more: nothing happens
  list.Add(*items[4]);
  host().DestroyNow(&items[5]->node());
  std::vector<int> tags;
  list.ForEach([&](Plain& p) { tags.push_back(p.tag); });
  std::vector<int> expected;
  for (int i = 1; i < 40; i += 2) {
    if (i != 5) expected.push_back(i);
  }
  expected.push_back(4);
  EXPECT_EQ(tags, expected);
  EXPECT_TRUE(list.Contains(*items[4]));
  EXPECT_FALSE(list.Contains(*items[6]));
  EXPECT_EQ(list.Live().size(), expected.size());
}

TEST_F(ComponentLookup, ARegisterListWalkedFromInsideItsOwnWalkSeesBothThrough) {
  RefList<Plain> list;
  std::vector<Plain*> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(Make("item" + std::to_string(i))->AddComponent<Plain>());
    items.back()->tag = i;
    list.Add(*items.back());
  }
  // The inner walks run while the outer one is under way; one of them removes an item and adds one.
  std::vector<int> outer, inner;
  list.ForEach([&](Plain& p) {
    outer.push_back(p.tag);
    if (p.tag == 1) {
      Plain* extra = Make("extra")->AddComponent<Plain>();
      extra->tag = 9;
      list.Add(*extra);
      list.Remove(*items[2]);
      host().DestroyNow(&items[3]->node());
    }
    list.ForEach([&](Plain& q) { inner.push_back(q.tag); });
  });
  EXPECT_EQ(outer, (std::vector<int>{0, 1, 2})) << "the outer walk goes through what it started with, less the destroyed";
  EXPECT_EQ(inner, (std::vector<int>{0, 1, 2, 3, 0, 1, 9, 0, 1, 9}));
}

}  // namespace
