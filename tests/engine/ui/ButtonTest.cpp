/*
 * Checks what a UI click does on its way from path lookup to callback. Ui::ClickByPath looks a
 * node up by name or path, the control on it accepts or refuses with a ClickResult, and an
 * accepted click runs the scene bindings first and the run-time listeners after them. MenuScene
 * builds a new Canvas/Panel/PlayButton tree for each test, with MenuScript on the panel as the
 * target of the bindings. Bindings name their method as text, so the strings in the script's call
 * list show which method ran and with what argument. Pointer triggers take the same route, split
 * into a down step and an up step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A menu script with methods scenes bind buttons to; records every call with its argument.
class MenuScript : public Component {
  ENGINE_COMPONENT(MenuScript)
 public:
  // Calls in the order they arrived, one string each, so a single comparison checks method,
  // argument, count and order together.
  std::vector<std::string> calls;
  void OnPlay() { calls.push_back("OnPlay"); }
  void OnLevel(int level) { calls.push_back("OnLevel " + std::to_string(level)); }
  // std::to_string prints a float with six decimals, so 0.5f is recorded as "OnVolume 0.500000".
  void OnVolume(float v) { calls.push_back("OnVolume " + std::to_string(v)); }
  void OnTab(std::string tab) { calls.push_back("OnTab " + tab); }
  void OnSound(bool on) { calls.push_back(on ? "OnSound on" : "OnSound off"); }
  // AddBinding refers to methods by these strings, so a renamed entry here must be renamed in each
  // test that binds it.
  static void RegisterMethods(MethodTable& m) {
    m.Add("OnPlay", &MenuScript::OnPlay);
    m.Add("OnLevel", &MenuScript::OnLevel);
    m.Add("OnVolume", &MenuScript::OnVolume);
    m.Add("OnTab", &MenuScript::OnTab);
    m.Add("OnSound", &MenuScript::OnSound);
  }
};

// Canvas/Panel/PlayButton with the menu script on the panel.
struct MenuTree {
  // Plain pointers to nodes and components that live in the engine host. The struct frees nothing,
  // and a pointer is stale once DestroyNow has removed its node.
  Node* canvasNode;
  UiCanvas* canvas;
  Node* panel;
  MenuScript* menu;
  Node* playNode;
  Button* play;

  // Creates parents before children, because CreateNode takes the parent as its second argument.
  // The nodes' names matter: the tests find them again through the path Canvas/Panel/PlayButton.
  static MenuTree Build(Engine& host) {
    MenuTree t;
    t.canvasNode = host.CreateNode("Canvas");
    t.canvas = t.canvasNode->AddComponent<UiCanvas>();
    t.panel = host.CreateNode("Panel", t.canvasNode);
    t.menu = t.panel->AddComponent<MenuScript>();
    t.playNode = host.CreateNode("PlayButton", t.panel);
    t.play = t.playNode->AddComponent<Button>();
    for (Node* n : {t.canvasNode, t.panel, t.playNode}) UiRect::Of(*n);
    return t;
  }
};

// Fixture for the click tests. GoogleTest constructs it anew for each test, so bindings, listeners
// and changed flags don't carry over from one test to the next.
class MenuScene : public EngineTest {
 protected:
  // Initialised after the EngineTest base has been constructed, which is what makes host() usable
  // here.
  MenuTree ui = MenuTree::Build(host());
};

}  // namespace

// Runs each argument type through a binding, then shortens the path. "Panel/PlayButton" and
// "PlayButton" reach the same button as the full path, so a path may start at a node below the
// root.
TEST_F(MenuScene, AClickByNodePathReachesTheSceneBindingWithItsArgument) {
  struct Case {
    const char* path;
    const char* method;
    MethodArg arg;
    const char* call;
  } cases[] = {
      {"Canvas/Panel/PlayButton", "OnPlay", {}, "OnPlay"},
      {"Canvas/Panel/PlayButton", "OnLevel", 17, "OnLevel 17"},
      {"Canvas/Panel/PlayButton", "OnVolume", 0.5f, "OnVolume 0.500000"},
      {"Canvas/Panel/PlayButton", "OnTab", std::string("WEAPON"), "OnTab WEAPON"},
      {"Canvas/Panel/PlayButton", "OnSound", false, "OnSound off"},
      {"Panel/PlayButton", "OnPlay", {}, "OnPlay"},
      {"PlayButton", "OnPlay", {}, "OnPlay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + std::string(" ") + c.method);
    // Without this the bindings of earlier cases would run too, and the one-element comparison
    // below would fail from the second case on.
    ui.play->onClick.RemoveAllBindings();
    ui.menu->calls.clear();
    ui.play->AddBinding(ui.panel, c.method, c.arg);
    EXPECT_EQ(Ui::ClickByPath(c.path), ClickResult::Clicked);
    EXPECT_EQ(ui.menu->calls, std::vector<std::string>{c.call});
  }
}

// Each case breaks one condition for a click, then checks four things: the result, that neither
// binding nor listener ran, that the reason was logged, and what a direct Click() on the button
// answers.
TEST_F(MenuScene, AClickDoesNothingWhenAPersonCouldNotClick) {
  struct Case {
    const char* label;
    // Changes a newly built tree so that the click is refused. The last two cases change nothing,
    // since there it is the path that leads nowhere useful.
    std::function<void(MenuTree&)> arrange;
    const char* path;
    ClickResult result;
  } cases[] = {
      {"not interactable", [](MenuTree& t) { t.play->interactable = false; }, "Canvas/Panel/PlayButton",
       ClickResult::NotInteractable},
      {"node inactive", [](MenuTree& t) { t.playNode->SetActive(false); }, "Canvas/Panel/PlayButton",
       ClickResult::Inactive},
      {"parent inactive", [](MenuTree& t) { t.panel->SetActive(false); }, "Canvas/Panel/PlayButton",
       ClickResult::Inactive},
      {"button disabled", [](MenuTree& t) { t.play->SetEnabled(false); }, "Canvas/Panel/PlayButton",
       ClickResult::Disabled},
      {"group above not interactable", [](MenuTree& t) { t.panel->AddComponent<UiGroup>()->interactable = false; },
       "Canvas/Panel/PlayButton", ClickResult::NotInteractable},
      {"group lets touches through", [](MenuTree& t) { t.panel->AddComponent<UiGroup>()->blocksRaycasts = false; },
       "Canvas/Panel/PlayButton", ClickResult::Hidden},
      {"canvas disabled", [](MenuTree& t) { t.canvas->SetEnabled(false); }, "Canvas/Panel/PlayButton",
       ClickResult::Hidden},
      {"no such node", [](MenuTree&) {}, "Canvas/Panel/QuitButton", ClickResult::NotFound},
      {"node without a control", [](MenuTree&) {}, "Canvas/Panel", ClickResult::NotAControl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The arrange steps leave lasting changes such as a disabled canvas or an added UiGroup, so
    // each case starts from a new tree. The old one has to go first: Build overwrites the pointer
    // to it, and a second tree of the same names would make the path ambiguous.
    host().DestroyNow(ui.canvasNode);
    ui = MenuTree::Build(host());
    ui.play->AddBinding(ui.panel, "OnPlay");
    int runtimeCalls = 0;
    ui.play->onClick.AddListener([&] { ++runtimeCalls; });
    c.arrange(ui);
    // Drops messages from earlier cases, so the line found below must come from this click.
    log_.Clear();
    EXPECT_EQ(Ui::ClickByPath(c.path), c.result);
    EXPECT_TRUE(ui.menu->calls.empty());
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_TRUE(log_.Contains(std::string("Click on ") + c.path + " ignored: " + std::string(ToText(c.result))))
        << "the reason is logged";
    // Click() on the button involves no path. NotFound and NotAControl describe the path, so in
    // those two cases the untouched button answers Clicked. The other refusals come from the state
    // of the button, its parents or its canvas, and stay the same. This check comes last because a
    // successful click here does run the binding and the listener.
    EXPECT_EQ(ui.play->Click(), c.result == ClickResult::NotFound || c.result == ClickResult::NotAControl
                                     ? ClickResult::Clicked
                                     : c.result);
  }
}

// The canvas group switches off everything below it, including the button two levels down. The
// panel's group lies between them, and with ignoreParentGroups set the canvas group no longer
// counts for the button, though it is still not interactable itself.
TEST_F(MenuScene, AGroupThatIgnoresItsParentsShieldsItsControlsFromThem) {
  ui.canvasNode->AddComponent<UiGroup>()->interactable = false;
  EXPECT_EQ(ui.play->Click(), ClickResult::NotInteractable);
  ui.panel->AddComponent<UiGroup>()->ignoreParentGroups = true;
  EXPECT_EQ(ui.play->Click(), ClickResult::Clicked);
  EXPECT_TRUE(ui.play->IsInteractable());
}

TEST_F(MenuScene, ListenersAddedOrRemovedDuringAClickTakeEffectFromTheNextClick) {
  std::vector<std::string> calls;
  // Zero stands for "not added yet", so the first listener adds the second one once and not on
  // each click.
  ListenerId second = 0;
  ui.play->onClick.AddListener([&] {
    calls.push_back("first");
    if (second == 0) second = ui.play->onClick.AddListener([&] { calls.push_back("second"); });
  });
  ListenerId doomed = ui.play->onClick.AddListener([&] {
    calls.push_back("doomed");
  });
  // Runs after the doomed listener in the first click, so that one is still recorded once. On the
  // second click it removes the same id again, which leaves the other listeners as they are.
  ui.play->onClick.AddListener([&] { ui.play->onClick.RemoveListener(doomed); });

  ui.play->Click();
  // The listener added during this click is absent here and appears in the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "doomed"}));
  calls.clear();
  ui.play->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  // Added after both clicks above, so the single OnPlay expected below comes from the click that
  // follows RemoveAllListeners.
  ui.play->AddBinding(ui.panel, "OnPlay");
  ui.play->onClick.RemoveAllListeners();
  calls.clear();
  ui.play->Click();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ui.menu->calls, std::vector<std::string>{"OnPlay"}) << "scene bindings outlive RemoveAllListeners";
}

// The first listener sees one recorded call, which proves that the binding ran before it. It then
// destroys the button in the middle of the click. The later listener must still run and the result
// must still be Clicked, so a click in progress can't depend on the button continuing to exist.
TEST_F(MenuScene, SceneBindingsRunBeforeListenersAndAListenerMayDestroyTheButton) {
  std::vector<std::string> order;
  ui.play->AddBinding(ui.panel, "OnPlay");
  ui.play->onClick.AddListener([&] {
    order.push_back("listener sees " + std::to_string(ui.menu->calls.size()) + " binding call");
    host().DestroyNow(ui.playNode);
  });
  ui.play->onClick.AddListener([&] { order.push_back("later listener still runs"); });
  EXPECT_EQ(Ui::ClickByPath("Canvas/Panel/PlayButton"), ClickResult::Clicked);
  EXPECT_EQ(order, (std::vector<std::string>{"listener sees 1 binding call", "later listener still runs"}));
  EXPECT_EQ(Ui::ClickByPath("Canvas/Panel/PlayButton"), ClickResult::NotFound);
}

TEST_F(MenuScene, ABindingToADestroyedNodeIsALoggedErrorAndTheOthersStillRun) {
  Node* other = Make("Other");
  other->AddComponent<MenuScript>();
  // The binding that will break is added first, so the OnLevel call recorded afterwards shows that
  // the error did not end the click.
  ui.play->AddBinding(other, "OnPlay");
  ui.play->AddBinding(ui.panel, "OnLevel", 3);
  host().DestroyNow(other);
  EXPECT_EQ(ui.play->Click(), ClickResult::Clicked);
  EXPECT_TRUE(log_.Contains("The bound object of OnPlay is missing"));
  EXPECT_EQ(ui.menu->calls, std::vector<std::string>{"OnLevel 3"});
}

// A binding to a node inside the copied tree is redirected to that node's copy: the copied button
// calls OnLevel on the copied panel, and the original script records nothing. Run-time listeners
// are not copied, hence the listener count of zero.
TEST_F(MenuScene, ACopiedButtonCallsIntoItsCopiedTreeAndDropsRunTimeListeners) {
  int listenerCalls = 0;
  ui.play->AddBinding(ui.panel, "OnLevel", 5);
  ui.play->onClick.AddListener([&] { ++listenerCalls; });
  Node* copy = host().Instantiate(*ui.panel, ui.canvasNode);
  auto* copiedButton = copy->Find("PlayButton")->GetComponent<Button>();
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_EQ(copiedButton->onClick.listenerCount(), 0u);
  EXPECT_EQ(copiedButton->Click(), ClickResult::Clicked);
  EXPECT_EQ(copy->GetComponent<MenuScript>()->calls, std::vector<std::string>{"OnLevel 5"});
  EXPECT_TRUE(ui.menu->calls.empty());
  EXPECT_EQ(listenerCalls, 0);
}

// A short name may match several nodes. "Close" fits one below the inactive popup and one below
// the panel, and the lookup passes over the inactive one although it comes first. A full path that
// names the inactive node gets no such substitute.
TEST_F(MenuScene, ClickByPathPrefersAnActiveNodeAmongNamesakesAndTogglesClickToo) {
  Node* popup = Make("Popup", ui.canvasNode);
  popup->SetSiblingIndex(0);  // searched before the panel
  popup->SetActive(false);
  Node* hiddenClose = Make("Close", popup);
  hiddenClose->AddComponent<Button>();
  Node* shownClose = Make("Close", ui.panel);
  int shownClicks = 0;
  shownClose->AddComponent<Button>()->onClick.AddListener([&] { ++shownClicks; });
  EXPECT_EQ(Ui::ClickByPath("Close"), ClickResult::Clicked);
  EXPECT_EQ(shownClicks, 1);
  EXPECT_EQ(Ui::ClickByPath("Canvas/Popup/Close"), ClickResult::Inactive) << "a full path is taken as it is";

  // A new toggle starts on, so one click turns it off. The binding was given no argument and
  // passes on the new state, recorded as "OnSound off".
  auto* sound = Make("Sound", ui.panel)->AddComponent<Toggle>();
  sound->AddBinding(ui.panel, "OnSound");
  EXPECT_EQ(Ui::ClickByPath("Canvas/Panel/Sound"), ClickResult::Clicked);
  EXPECT_FALSE(sound->isOn());
  EXPECT_EQ(ui.menu->calls, std::vector<std::string>{"OnSound off"});
}

// Follows the current event system through its life: none before the component exists, this one
// while its node is active, none again once the node is switched off.
TEST_F(MenuScene, TheEventSystemSelectsTheControlClickedLast) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* events = Make("EventSystem")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), events);
  ui.play->Click();
  EXPECT_EQ(events->selected(), ui.playNode);
  // The selection must not keep pointing at a destroyed node, so it reads as null afterwards.
  host().DestroyNow(ui.playNode);
  EXPECT_EQ(events->selected(), nullptr);
  events->node().SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// Here Clicked means that the pointer step was accepted. The trigger remembers whether it is
// pressed: an up needs an earlier down, and a down needs an interactable trigger.
TEST_F(MenuScene, APointerTriggerReportsDownAndUpAndForgetsAFingerWhenSwitchedOff) {
  auto* build = ui.playNode->AddComponent<PointerTrigger>();
  std::vector<std::string> events;
  build->onPointerDown.AddListener([&] { events.push_back("down"); });
  build->onPointerUp.AddListener([&] { events.push_back("up"); });

  EXPECT_EQ(Ui::PointerDownByPath("Canvas/Panel/PlayButton"), ClickResult::Clicked);
  EXPECT_TRUE(build->isPressed());
  build->interactable = false;  // the finger that pressed it still lifts from it
  EXPECT_EQ(Ui::PointerUpByPath("Canvas/Panel/PlayButton"), ClickResult::Clicked);
  EXPECT_EQ(Ui::PointerDownByPath("Canvas/Panel/PlayButton"), ClickResult::NotInteractable);
  // The refused down did not press the trigger, so there is nothing to lift.
  EXPECT_EQ(Ui::PointerUpByPath("Canvas/Panel/PlayButton"), ClickResult::NotPressed);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  build->interactable = true;
  build->PointerDown();
  // Switching the node off forgets the press without reporting an up, and switching it on again
  // does not bring the press back.
  ui.playNode->SetActive(false);
  ui.playNode->SetActive(true);
  EXPECT_FALSE(build->isPressed());
  EXPECT_EQ(build->Click(), ClickResult::Clicked) << "a click is a quick down and up";
  // The third "down" has no "up" after it because the node was switched off during that press. The
  // last pair comes from Click().
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down", "down", "up"}));
  EXPECT_EQ(Ui::PointerDownByPath("Canvas/Panel"), ClickResult::NotAControl);
}
