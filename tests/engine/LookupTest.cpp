#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/AutoplayDriver.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Marker : public Component {
  ENGINE_COMPONENT(Marker)
 public:
  std::function<void(Marker&)> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

class SubMarker : public Marker {
  ENGINE_COMPONENT(SubMarker)
};

class Lookups : public EngineTest {
 protected:
  ~Lookups() override { SceneRegistry::Clear(); }

  Marker* Mark(const std::string& name, Node* parent = nullptr) {
    Node* n = Make(name, parent);
    return n->AddComponent<Marker>();
  }
  // The names of the markers the look-up by type finds, and those a walk of the loaded scenes finds
  // now; the two must agree after every change.
  std::vector<std::string> Found(bool includeInactive) {
    std::vector<std::string> names;
    for (Marker* m : host().FindAllOfType<Marker>(includeInactive)) names.push_back(m->node().name);
    std::vector<Marker*> walked;
    for (Scene* s : host().LoadedScenes()) s->FindAll(walked, includeInactive);
    std::vector<std::string> expected;
    for (Marker* m : walked) expected.push_back(m->node().name);
    EXPECT_EQ(names, expected) << "the kept matches differ from a fresh walk";
    Marker* first = host().FindFirstOfType<Marker>(includeInactive);
    EXPECT_EQ(first ? first->node().name : "", expected.empty() ? "" : expected.front());
    return names;
  }
  using Names = std::vector<std::string>;
};

}  // namespace

TEST_F(Lookups, LookupsByTypeSeeEveryChangeOfTheTrees) {
  Mark("a");
  Node* b = Make("b", host().FindNode("a"));
  b->AddComponent<SubMarker>();
  Node* shelf = Make("shelf");
  Mark("c", shelf);
  shelf->SetActive(false);
  EXPECT_EQ(Found(false), (Names{"a", "b"}));
  EXPECT_EQ(Found(true), (Names{"a", "b", "c"}));

  const struct {
    const char* change;
    std::function<void()> apply;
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
         host().Destroy(b->GetComponent<SubMarker>());
         Frames(1);
       },
       {"a", "d"}, {"a", "b", "d"}},
      {"a template copied",
       [&] {
         Node* tmpl = host().AssetScene().CreateNode("t");
         tmpl->AddComponent<Marker>();
         host().Instantiate(*tmpl);
       },
       {"a", "d", "t (copy)"}, {"a", "b", "d", "t (copy)"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(Found(false), step.active);
    EXPECT_EQ(Found(true), step.all);
  }
}

TEST_F(Lookups, AComponentGoingIsNotFoundByTheHooksThatRunAsItGoesNorAfterASceneChange) {
  SceneRegistry::Register("One", [](Scene& s) { s.CreateNode("one")->AddComponent<Marker>(); });
  SceneRegistry::Register("Two", [](Scene& s) { s.CreateNode("two")->AddComponent<Marker>(); });
  host().LoadSceneNow("One");
  Marker* kept = Mark("kept");
  host().KeepAcrossScenes(&kept->node());
  EXPECT_EQ(Found(false), (Names{"one", "kept"}));

  Names seenWhileGoing;
  Marker* doomed = Mark("doomed");
  doomed->onDestroy = [&](Marker&) {
    for (Marker* m : host().FindAllOfType<Marker>()) seenWhileGoing.push_back(m->node().name);
  };
  EXPECT_EQ(Found(false), (Names{"one", "doomed", "kept"}));
  host().DestroyNow(&doomed->node());
  EXPECT_EQ(seenWhileGoing, (Names{"one", "kept"}));

  host().LoadScene("Two");
  Frames(1);
  EXPECT_EQ(Found(true), (Names{"two", "kept"}));
}

TEST_F(Lookups, TheClickableControlFoundByNameFollowsItsControlHiddenDestroyedOrAdded) {
  Node* first = Make("Play");
  first->AddComponent<Button>();
  Node* second = Make("Play");
  second->AddComponent<Button>();
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), first);
  first->SetActive(false);
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), second) << "a hidden control is passed over";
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
  first->SetActive(true);
  EXPECT_EQ(AutoplayDriver::FindClickable("Play"), first);
}
