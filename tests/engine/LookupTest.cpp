/*
 * Checks that the host's look-ups by component type return the same components, in the same order,
 * as a fresh walk of the loaded scenes, whatever has just been done to the trees. The fixture
 * holds the two comparisons: one by node name, which also hands the names back to be matched with
 * a written list, and one by pointer, which covers each scene on its own as well. The table-driven
 * tests apply their steps to one tree in sequence, so each expected list includes the effects of
 * the steps before it. Another test applies random changes and compares after each, and the rest
 * look at destruction hooks and at clickable controls found by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/AutoplayDriver.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Runs a callback while it is being destroyed, so a test can look things up or change the tree in
// the middle of a destruction. With no callback set it does nothing.
class Marker : public Component {
  ENGINE_COMPONENT(Marker)
 public:
  std::function<void(Marker&)> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

// Derived from Marker, so a look-up for Marker has to list it too: in the first test "b" carries
// just a SubMarker and is still expected among the markers.
class SubMarker : public Marker {
  ENGINE_COMPONENT(SubMarker)
};

class Lookups : public EngineTest {
 protected:
  // The registry is reached through static calls, so scenes registered by one test would otherwise
  // still be there for the next test in the same process.
  ~Lookups() override { SceneRegistry::Clear(); }

  Marker* Mark(const std::string& name, Node* parent = nullptr) {
    Node* n = Make(name, parent);
    return n->AddComponent<Marker>();
  }
  // The names of the markers the look-up by type finds, and those a walk of the loaded scenes finds
  // now; the two must agree after every change.
  std::vector<std::string> Found(bool includeInactive) {
    // A node that carries two markers gives its name twice, and the expected lists below count on
    // that.
    std::vector<std::string> names;
    for (Marker* m : host().FindAllOfType<Marker>(includeInactive)) names.push_back(m->node().name);
    std::vector<Marker*> walked;
    // The same vector is handed to each scene in turn, so the matches pile up in the order of
    // LoadedScenes. That order is part of what is compared.
    for (Scene* s : host().LoadedScenes()) s->FindAll(walked, includeInactive);
    std::vector<std::string> expected;
    for (Marker* m : walked) expected.push_back(m->node().name);
    EXPECT_EQ(names, expected) << "the kept matches differ from a fresh walk";
    // The first match has its own look-up, so it is held against the front of the walk. When
    // nothing matches, both sides fall back to the same text.
    Marker* first = host().FindFirstOfType<Marker>(includeInactive);
    EXPECT_EQ(first ? first->node().name : "", expected.empty() ? "" : expected.front());
    return names;
  }
  using Names = std::vector<std::string>;

  // What the look-ups by type hold for T against a fresh walk of the loaded scenes, inactive included
  // and not; false (with the difference reported) when they part.
  template <typename T>
  bool AgreesWithAWalk(const std::string& after) {
    // The checks carry on after a difference and clear this flag, so one call reports each way in
    // which the look-ups and the walk disagree.
    bool same = true;
    for (bool includeInactive : {true, false}) {
      std::vector<T*> walked;
      for (Scene* s : host().LoadedScenes()) s->FindAll(walked, includeInactive);
      std::vector<T*> kept = host().template FindAllOfType<T>(includeInactive);
      // Pointers are compared here, not names, so two components on one node, or two nodes of the
      // same name, cannot stand in for each other.
      if (kept != walked) {
        ADD_FAILURE() << "after " << after << ": " << kept.size() << " kept, " << walked.size() << " walked"
                      << (includeInactive ? "" : " (active only)");
        same = false;
      }
      T* first = host().template FindFirstOfType<T>(includeInactive);
      if (first != (walked.empty() ? nullptr : walked.front())) {
        ADD_FAILURE() << "after " << after << ": the first found is not the first walked";
        same = false;
      }
      // The asset scene is checked on its own because its components do not appear in the look-up
      // across the loaded scenes; without this pass a wrong list for the templates would go
      // unnoticed.
      for (Scene* s : {&host().ActiveScene(), &host().PersistentScene(), &host().AssetScene()}) {
        std::vector<T*> inScene, walkedInScene;
        host().FindAllOfType(*s, inScene, includeInactive);
        s->FindAll(walkedInScene, includeInactive);
        if (inScene != walkedInScene) {
          ADD_FAILURE() << "after " << after << ": the look-up in " << s->name() << " is not its walk";
          same = false;
        }
      }
    }
    return same;
  }
};

// Unrelated to Marker: the look-ups for Marker and SubMarker have to pass it over, while the one
// for Component has to list it.
class Other : public Component {
  ENGINE_COMPONENT(Other)
};

}  // namespace

TEST_F(Lookups, LookupsByTypeSeeEveryChangeOfTheTrees) {
  Mark("a");
  Node* b = Make("b", host().FindNode("a"));
  b->AddComponent<SubMarker>();
  Node* shelf = Make("shelf");
  Mark("c", shelf);
  // Hiding the shelf also takes "c" out of the active matches, although nothing was set on "c"
  // itself.
  shelf->SetActive(false);
  EXPECT_EQ(Found(false), (Names{"a", "b"}));
  EXPECT_EQ(Found(true), (Names{"a", "b", "c"}));

  // Each step starts from the tree the last one left. "b" is hidden by the first step and not
  // shown again, so from then on it stands in the full list and not in the active one.
  const struct {
    const char* change;
    std::function<void()> apply;
    // Order matters as much as content. "d" begins as the last root and is listed last; at sibling
    // index 0 it leads the list; moved under the shelf it follows "c", which gives a, c, d once
    // more. Later "b" appears twice, for its SubMarker and the added Marker, until the SubMarker
    // is destroyed.
    Names active, all;
  } steps[] = {
      {"a node hidden", [&] { b->SetActive(false); }, {"a"}, {"a", "b", "c"}},
      {"a parent shown", [&] { shelf->SetActive(true); }, {"a", "c"}, {"a", "b", "c"}},
      {"a node made", [&] { Mark("d"); }, {"a", "c", "d"}, {"a", "b", "c", "d"}},
      {"a root moved first", [&] { host().FindNode("d")->SetSiblingIndex(0); }, {"d", "a", "c"}, {"d", "a", "b", "c"}},
      {"a node moved under another", [&] { host().FindNode("d")->SetParent(shelf); }, {"a", "c", "d"},
       {"a", "b", "c", "d"}},
      {"a component added to an inactive node", [&] { b->AddComponent<Marker>(); }, {"a", "c", "d"},
       {"a", "b", "b", "c", "d"}},
      {"a node destroyed", [&] { host().DestroyNow(host().FindNode("c")); }, {"a", "d"}, {"a", "b", "b", "d"}},
      {"a component destroyed at the frame's end",
       [&] {
         // Destroy leaves the removal to the end of the frame, so a frame is run before the lists
         // are compared.
         host().Destroy(b->GetComponent<SubMarker>());
         Frames(1);
       },
       {"a", "d"}, {"a", "b", "d"}},
      {"a template copied",
       [&] {
         // The template lives in the asset scene and must not be listed itself; just its copy
         // turns up, as the last root of the active scene.
         Node* tmpl = host().AssetScene().CreateNode("t");
         tmpl->AddComponent<Marker>();
         host().Instantiate(*tmpl);
       },
       {"a", "d", "t (copy)"}, {"a", "b", "d", "t (copy)"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // Found also compares with a walk, so a step fails if the look-up differs from the walk or if
    // both differ from the written list.
    EXPECT_EQ(Found(false), step.active);
    EXPECT_EQ(Found(true), step.all);
  }
}

TEST_F(Lookups, AComponentGoingIsNotFoundByTheHooksThatRunAsItGoesNorAfterASceneChange) {
  // Each registered scene builds one marker named after itself, so the names found tell which
  // scene is loaded.
  SceneRegistry::Register("One", [](Scene& s) { s.CreateNode("one")->AddComponent<Marker>(); });
  SceneRegistry::Register("Two", [](Scene& s) { s.CreateNode("two")->AddComponent<Marker>(); });
  host().LoadSceneNow("One");
  Marker* kept = Mark("kept");
  // The kept node is listed after the nodes of the active scene. That is why "doomed", made later,
  // is still expected before "kept" below.
  host().KeepAcrossScenes(&kept->node());
  EXPECT_EQ(Found(false), (Names{"one", "kept"}));

  Names seenWhileGoing;
  Marker* doomed = Mark("doomed");
  // The look-up runs inside the destruction, when the marker still exists as an object but must no
  // longer be found. The names are captured by reference, which holds because both doomed markers
  // are destroyed before the test ends.
  doomed->onDestroy = [&](Marker&) {
    for (Marker* m : host().FindAllOfType<Marker>()) seenWhileGoing.push_back(m->node().name);
  };
  EXPECT_EQ(Found(false), (Names{"one", "doomed", "kept"}));
  // DestroyNow runs the hook before it returns, so the names can be checked on the next line
  // without running a frame.
  host().DestroyNow(&doomed->node());
  EXPECT_EQ(seenWhileGoing, (Names{"one", "kept"}));
  // The same for a component destroyed on its own, its node staying.
  seenWhileGoing.clear();
  // The earlier marker went with its node, so the pointer is given a new one, which needs its own
  // callback.
  doomed = Mark("doomed");
  doomed->onDestroy = [&](Marker&) {
    for (Marker* m : host().FindAllOfType<Marker>()) seenWhileGoing.push_back(m->node().name);
  };
  host().DestroyNow(doomed);
  EXPECT_EQ(seenWhileGoing, (Names{"one", "kept"}));

  // Unlike LoadSceneNow above, this load is followed by a frame before its result is checked.
  // "one" goes with its scene, and "kept" survives it.
  host().LoadScene("Two");
  Frames(1);
  EXPECT_EQ(Found(true), (Names{"two", "kept"}));
}

// Two controls share one name, and the first in tree order that is active and interactable is the
// answer. The state carries over from step to step, so each check depends on the ones before it.
TEST_F(Lookups, TheClickableControlFoundByNameFollowsItsControlHiddenDestroyedOrAdded) {
  Node* first = Make("Play");
  first->AddComponent<Button>();
  Node* second = Make("Play");
  second->AddComponent<Button>();
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), first);
  // The first control stays hidden until the end of the test, so the null results below depend on
  // the second and third controls alone.
  first->SetActive(false);
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), second) << "a hidden control is passed over";
  // The flag is assigned directly, with no call that announces the change, so the answer has to
  // reflect its present value. The same goes for the name assigned further down.
  second->GetComponent<Button>()->interactable = false;
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), nullptr) << "a greyed-out control cannot be pressed";
  second->GetComponent<Button>()->interactable = true;
  host().DestroyNow(second);
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), nullptr);
  Node* third = Make("Play");
  third->AddComponent<Button>();
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), third);
  third->name = "Renamed";
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), nullptr) << "a renamed control answers to its new name only";
  // Showing the first control again must bring it back, although in the meantime other controls of
  // that name were found, destroyed and renamed.
  first->SetActive(true);
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), first);
}

TEST_F(Lookups, ASubtreeMovedIntoOrOutOfTheLoadedScenesOrAmongSiblingsKeepsTreeOrder) {
  // Three markers in one subtree between others, so a move has to take them as one block.
  Mark("first");
  Node* crate = Make("crate");
  crate->AddComponent<Marker>();
  Mark("inner-a", crate);
  // This node has no marker of its own, so a move must also carry matches that sit below a node
  // which is not one.
  Node* deep = Make("deep", crate);
  Mark("inner-b", deep);
  Mark("last");
  Node* shelf = Make("shelf");
  Mark("on-shelf", shelf);
  // Two markers under the asset scene, left out of the starting list, enter it when their tree is
  // moved into the active scene.
  Node* store = host().AssetScene().CreateNode("store");
  Node* templ = host().AssetScene().CreateNode("template", store);
  templ->AddComponent<Marker>();
  Mark("t-child", templ);
  ASSERT_EQ(Found(true), (Names{"first", "crate", "inner-a", "inner-b", "last", "on-shelf"}));

  const struct {
    const char* change;
    std::function<void()> apply;
    // No node is hidden in this test, so one list per step is enough. Under the shelf the crate's
    // block comes after "on-shelf"; at sibling index 0 it comes before it, with the block's own
    // order unchanged. Once "deep" has moved out to become the shelf's first child, "inner-b"
    // leads, and the crate's later moves no longer carry it.
    Names all;
  } steps[] = {
      {"the subtree moved under a later node", [&] { crate->SetParent(shelf); },
       {"first", "last", "on-shelf", "crate", "inner-a", "inner-b"}},
      {"moved first among its siblings", [&] { crate->SetSiblingIndex(0); },
       {"first", "last", "crate", "inner-a", "inner-b", "on-shelf"}},
      {"a grandchild moved before its uncle", [&] { deep->SetParent(shelf); deep->SetSiblingIndex(0); },
       {"first", "last", "inner-b", "crate", "inner-a", "on-shelf"}},
      {"a template's tree moved into the scene", [&] { templ->SetParent(host().FindNode("last")); },
       {"first", "last", "template", "t-child", "inner-b", "crate", "inner-a", "on-shelf"}},
      {"the subtree taken to the templates", [&] { crate->SetParent(store); },
       {"first", "last", "template", "t-child", "inner-b", "on-shelf"}},
      {"a component added to a template", [&] { crate->AddComponent<Marker>(); },
       {"first", "last", "template", "t-child", "inner-b", "on-shelf"}},
      {"a scene's node moved under a kept one",
       [&] {
         // Keeping the shelf moves its whole tree behind the active scene's nodes, so "last" now
         // opens the list, and "first" closes it as the shelf's newest child.
         host().KeepAcrossScenes(shelf);
         host().FindNode("first")->SetParent(shelf);
       },
       {"last", "template", "t-child", "inner-b", "on-shelf", "first"}},
      {"the subtree brought back under the kept tree", [&] { crate->SetParent(shelf); },
       {"last", "template", "t-child", "inner-b", "on-shelf", "first", "crate", "crate", "inner-a"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // The last step lists "crate" twice: its second marker was added while it sat among the
    // templates, where it did not show, and must appear once the crate is back.
    EXPECT_EQ(Found(true), step.all);
  }
}

TEST_F(Lookups, LookupsStayTrueToAWalkThroughEveryKindOfChangeInAnyOrder) {
  // Random changes of every kind, with the lists of a type, a type derived from it and of all components
  // checked against a walk after each one.
  std::mt19937 random(2024);
  // Draws from 0 to n - 1. n must be at least 1, because n - 1 would wrap round for 0; the callers
  // that use a count check it first. The seed is fixed, so a failing step comes up again on the
  // next run with the same standard library.
  auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
  // Entries are not removed when nodes go. A reference to a destroyed node gives null and is
  // skipped, which also covers nodes that went along with their parent.
  std::vector<Ref<Node>> nodes;
  auto live = [&]() -> Node* {
    std::vector<Node*> alive;
    for (const Ref<Node>& r : nodes) {
      if (Node* n = r.Get()) alive.push_back(n);
    }
    return alive.empty() ? nullptr : alive[pick(alive.size())];
  };
  auto addTo = [&](Node* n) {
    switch (pick(3)) {
      case 0: n->AddComponent<Marker>(); break;
      case 1: n->AddComponent<SubMarker>(); break;
      default: n->AddComponent<Other>(); break;
    }
  };
  // A standing root in the asset scene, so that other nodes can be moved under it and out of
  // again. The cases below take care not to destroy it or move it to another parent.
  Node* templates = host().AssetScene().CreateNode("templates");
  nodes.emplace_back(templates);
  ASSERT_TRUE(AgreesWithAWalk<Marker>("nothing") && AgreesWithAWalk<SubMarker>("nothing") &&
              AgreesWithAWalk<Component>("nothing"));

  for (int step = 0; step < 600; ++step) {
    // The two picks may be null or the same node, so each case checks what it needs before it
    // acts.
    Node* n = live();
    Node* other = live();
    std::string what;
    // Values 0 and 1 both make a node, so making is twice as likely as any other single change and
    // helps to offset the destroying. The value 10 falls to the default, the copy.
    switch (pick(11)) {
      case 0:
      case 1: {
        what = "a node made";
        // One time in three the node becomes a root; it also does when there is no node to put it
        // under or when that node is a template. New nodes therefore start outside the asset
        // scene, and get there by a later move.
        Node* made = Make("n" + std::to_string(step), pick(3) == 0 || !n || n->scene() == &host().AssetScene() ? nullptr : n);
        addTo(made);
        nodes.emplace_back(made);
        break;
      }
      case 2:
        what = "a component added";
        if (n) addTo(n);
        break;
      case 3:
        what = "a node destroyed";
        if (n && n != templates) host().DestroyNow(n);
        break;
      case 4:
        what = "a component destroyed";
        // The count is checked first because pick cannot take 0. A node may be left with no
        // components and stays in play.
        if (n && n->componentCount() > 0) host().DestroyNow(n->component(pick(n->componentCount())));
        break;
      case 5:
        what = "a node moved under another";
        // A node must not go under itself or its own descendant, which would close a loop. The
        // target may lie among the templates, so this move can also take a tree out of the loaded
        // scenes or bring it back.
        if (n && other && n != templates && other != n && !other->IsChildOf(*n)) n->SetParent(other, pick(2) == 0);
        break;
      case 6:
        what = "a node made a root";
        if (n && n != templates && n->scene() != &host().AssetScene()) n->SetParent(nullptr);
        break;
      case 7:
        what = "a node moved among its siblings";
        // The index runs from 0 to 3 and can lie past the last sibling.
        if (n) n->SetSiblingIndex(static_cast<int>(pick(4)));
        break;
      case 8:
        what = "a node shown or hidden";
        if (n) n->SetActive(!n->activeSelf());
        break;
      case 9:
        what = "a tree kept across scenes";
        if (n && n->scene() != &host().AssetScene()) host().KeepAcrossScenes(n);
        break;
      default: {
        what = "a tree copied";
        if (!n) break;
        // Copies the whole tree that n belongs to, template trees included. The new parent may lie
        // inside the tree being copied. Just the top of the copy is remembered, so its inner nodes
        // change through it and are not picked themselves.
        Node* copy = host().Instantiate(n->root(), pick(2) == 0 ? nullptr : other && other->scene() != &host().AssetScene() ? other : nullptr);
        nodes.emplace_back(copy);
        break;
      }
    }
    // Stops at the first step that disagrees, since later steps would build on the same difference
    // and hide which change caused it.
    if (!AgreesWithAWalk<Marker>(what) || !AgreesWithAWalk<SubMarker>(what) || !AgreesWithAWalk<Component>(what)) {
      FAIL() << "at step " << step;
    }
    // Happens after steps 149, 299, 449 and 599, so the lists also have to survive scene changes
    // with a well-mixed tree.
    if (step % 150 == 149) {
      host().LoadScene(host().ActiveScene().name());
      Frames(1);
      if (!AgreesWithAWalk<Marker>("a scene change")) FAIL() << "at step " << step;
    }
  }
}

TEST_F(Lookups, AWalkWithATestGoesOnThroughWhatTheTestDestroysAndComponentsAddedWhileATreeGoesAreNotKept) {
  for (const char* name : {"a", "b", "c", "d"}) Mark(name);
  Names tested;
  // The test destroys the node after the one it looks at; the walk carries on from there.
  Marker* found = host().FindFirstOfType<Marker>([&](Marker& m) {
    tested.push_back(m.node().name);
    if (m.node().name == "b") host().DestroyNow(host().FindNode("c"));
    return m.node().name == "d";
  });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->node().name, "d");
  EXPECT_EQ(tested, (Names{"a", "b", "d"}));

  // A component that adds another to its node as it goes: the newcomer goes with the tree.
  Marker* last = host().FindNode("d")->GetComponent<Marker>();
  // The added marker has no callback of its own, so its destruction does not add yet another one.
  last->onDestroy = [](Marker& m) { m.node().AddComponent<Marker>(); };
  Node* under = Make("under", &last->node());
  under->AddComponent<Marker>();
  host().DestroyNow(&last->node());
  // Neither "d", the marker added during its destruction, nor the child's marker may remain in the
  // look-up.
  EXPECT_EQ(Found(true), (Names{"a", "b"}));
}
