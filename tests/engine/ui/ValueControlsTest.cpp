/*
 * Checks the controls that hold a value: sliders, toggles, toggle groups and scroll views. The
 * common thread is notification: a normal set fires the change event when the stored value really
 * changes, while a WithoutNotify set stores the value silently. SensitivityPanel receives the
 * scene bindings and keeps the values it was given, and the other tests collect events in local
 * vectors through listeners. Toggle groups and scroll views add a second state to keep in step,
 * namely the other toggles and the content's position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class SensitivityPanel : public Component {
  ENGINE_COMPONENT(SensitivityPanel)
 public:
  // One entry for each event received, so the vectors show repeated or missing events as well as
  // wrong values.
  std::vector<float> values;
  std::vector<bool> switches;
  void OnValueChanged(float v) { values.push_back(v); }
  void ToggleSound(bool on) { switches.push_back(on); }
  static void RegisterMethods(MethodTable& m) {
    m.Add("OnValueChanged", &SensitivityPanel::OnValueChanged);
    m.Add("ToggleSound", &SensitivityPanel::ToggleSound);
  }
};

class Controls : public EngineTest {};

}  // namespace

// Each case sets the same value twice from the same start, first silently and then normally. The
// stored result must match both times. The value is clamped before it is compared with the old
// one, so setting 9 on a slider already at its maximum of 3 fires nothing.
TEST_F(Controls, ASliderSetWithoutNotifyingFiresNothingAndSetNormallyFiresOnce) {
  struct Case {
    const char* label;
    float min, max;
    bool whole;
    float start, set;
    float value;
    int fires;  // for the notifying set; the silent set always fires 0
  } cases[] = {
      {"inside the range", 0.3f, 3, false, 1, 1.25f, 1.25f, 1},
      {"below the minimum", 0.3f, 3, false, 1, -5, 0.3f, 1},
      {"above the maximum", 0.3f, 3, false, 1, 9, 3, 1},
      {"the value it has", 0.3f, 3, false, 1, 1, 1, 0},
      {"clamped to the value it has", 0.3f, 3, false, 3, 9, 3, 0},
      {"whole numbers round half to even", 0, 10, true, 5, 2.5f, 2, 1},
      {"whole numbers round", 0, 10, true, 5, 6.6f, 7, 1},
      {"a range given backwards", 5, 1, false, 2, 9, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto* slider = Make("Slider")->AddComponent<Slider>();
    // The range goes first, because later sets are clamped to it. A range given as 5 to 1 works
    // like 1 to 5: a start of 2 is accepted and 9 becomes 5.
    slider->SetRange(c.min, c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValueWithoutNotify(c.start);
    std::vector<float> fired;
    slider->onValueChanged.AddListener([&](float v) { fired.push_back(v); });

    slider->SetValueWithoutNotify(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_TRUE(fired.empty());

    // Goes back to the start value silently. Otherwise the slider would already hold the result
    // and the normal set would have no change to report.
    slider->SetValueWithoutNotify(c.start);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    ASSERT_EQ(fired.size(), static_cast<size_t>(c.fires));
    // Cases that expect no event have an empty vector, so there is no first element to read.
    if (c.fires) {
      EXPECT_FLOAT_EQ(fired[0], c.value);
    }
  }
}

TEST_F(Controls, ASliderBindingGetsTheNewValueAndRangeChangesReclampIt) {
  Node* panel = Make("Settings");
  auto* target = panel->AddComponent<SensitivityPanel>();
  auto* slider = Make("Sensitivity", panel)->AddComponent<Slider>();
  slider->SetRange(0.3f, 4);
  slider->SetValueWithoutNotify(2);
  slider->AddBinding(panel, "OnValueChanged");
  slider->SetValue(3.5f);
  slider->SetMaxValue(3);  // the value no longer fits
  slider->SetMinValue(0);  // still fits: no event
  EXPECT_EQ(target->values, (std::vector<float>{3.5f, 3}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 1.5f);
}

// The toggle starts on, so setting it on again reports nothing, and the silent set to off goes
// unseen. The next set to on is a real change, and the click then turns it off, which leaves
// {true, false}.
TEST_F(Controls, ATogglesChangeEventFiresOnlyOnChangesAndNotForSilentSets) {
  Node* panel = Make("Splash");
  auto* target = panel->AddComponent<SensitivityPanel>();
  auto* toggle = Make("Sound", panel)->AddComponent<Toggle>();
  toggle->AddBinding(panel, "ToggleSound");
  EXPECT_TRUE(toggle->isOn());
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(true);
  toggle->Click();
  EXPECT_EQ(target->switches, (std::vector<bool>{true, false}));
}

TEST_F(Controls, AToggleGroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
  Node* tabs = Make("Tabs");
  auto* group = tabs->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    auto* toggle = Make("Tab" + std::to_string(i), tabs)->AddComponent<Toggle>();
    toggle->SetGroup(group);
    // Takes i by value, since the loop variable changes and is gone by the time later events
    // arrive. Entries read "0+" for toggle 0 going on and "0-" for it going off.
    toggle->onValueChanged.AddListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(toggle);
  }
  // Each joined on (toggles start on), so the last one to join is the one left on.
  Frames(1);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});
  EXPECT_EQ(events, (std::vector<std::string>{"0-", "1-"}));

  events.clear();
  t[0]->Click();
  // The toggle being replaced reports off before the clicked one reports on.
  EXPECT_EQ(events, (std::vector<std::string>{"2-", "0+"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[0]});

  events.clear();
  t[0]->Click();  // the only one on may not go off
  EXPECT_TRUE(t[0]->isOn());
  EXPECT_TRUE(events.empty());

  t[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[1]});
  EXPECT_TRUE(events.empty()) << "a silent set turns the others off silently";

  group->allowSwitchOff = true;
  // With allowSwitchOff set, a click may turn off the last toggle that is on and leave the group
  // with none.
  t[1]->Click();
  EXPECT_FALSE(group->AnyTogglesOn());

  t[2]->node().SetActive(false);  // leaves the group while inactive
  // While its node is inactive the toggle doesn't take part in the group: it can go on alongside
  // others, and turning t[0] on leaves it alone.
  t[2]->SetIsOnWithoutNotify(true);
  t[0]->SetIsOn(true);
  EXPECT_TRUE(t[2]->isOn());
}

// Both toggles are switched off before they join, so joining selects nothing. The group fills the
// gap by the time a frame has run, and picks the first toggle.
TEST_F(Controls, AToggleGroupWithNoneOnTurnsTheFirstOnOnceEverythingHasWoken) {
  Node* tabs = Make("Tabs");
  auto* group = tabs->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  for (int i = 0; i < 2; ++i) {
    auto* toggle = Make("Tab" + std::to_string(i), tabs)->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetGroup(group);
    t.push_back(toggle);
  }
  Frames(1);
  EXPECT_TRUE(t[0]->isOn());
  EXPECT_FALSE(t[1]->isOn());
}

// The content is 1000 units larger than the view on both axes. Horizontal 0 to 1 moves it from x =
// 0 to -1000. Vertical 1 is the top, so y = 1000 * (1 - v), and 0.64 gives 360.
TEST_F(Controls, AScrollViewsNormalizedPositionMovesItsContentAndReadsBackFromIt) {
  Node* view = Make("LevelScroll");
  auto& viewRect = UiRect::Of(*view);
  viewRect.sizeDelta = {400, 300};
  Node* contentNode = Make("Content", view);
  auto& content = UiRect::Of(*contentNode);
  content.sizeDelta = {1400, 1300};
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->content = &content;
  std::vector<Vec2> moves;
  scroll->onValueChanged.AddListener([&](Vec2 p) { moves.push_back(p); });

  struct Case {
    Vec2 set;
    Vec2 anchored;
    Vec2 reads;
  } cases[] = {
      {{0, 1}, {0, 0}, {0, 1}},
      {{1, 0}, {-1000, 1000}, {1, 0}},
      {{0.5f, 0.64f}, {-500, 360}, {0.5f, 0.64f}},
      {{2, -1}, {-1000, 1000}, {1, 0}},  // clamped
  };
  for (const auto& c : cases) {
    scroll->SetNormalizedPosition(c.set);
    EXPECT_NEAR(content.anchoredPosition.x, c.anchored.x, 1e-3);
    EXPECT_NEAR(content.anchoredPosition.y, c.anchored.y, 1e-3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.reads.x, 1e-6);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.reads.y, 1e-6);
  }
  EXPECT_EQ(moves.size(), 3u) << "the first set changed nothing, each of the next three moved once";

  // The position is read from where the content is, not from the last value set: 250 / 1000 = 0.25
  // across and 1 - 100 / 1000 = 0.9 up.
  content.anchoredPosition = {-250, 100};  // a tween moves the content directly
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-6);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.9f, 1e-6);

  // Content smaller than the view leaves no distance to derive a position from. The value set is
  // remembered and read back instead, and the content stays at y = 100.
  content.sizeDelta = {100, 100};  // nothing to scroll: the position set is kept
  scroll->SetVerticalNormalizedPosition(0.003f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.003f);
  EXPECT_EQ(content.anchoredPosition.y, 100);
}
