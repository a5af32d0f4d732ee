/*
 * Follows the daily reminder from scheduling to opening. The tests ask MyNotificationManager for a
 * reminder, then read the notification kit to see what is pending, delivered or opened. Time comes
 * from the host's pinned clock, so a reminder falls due when a test moves the date forward,
 * without real waiting.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/Clock.h"
#include "engine/platform/LocalNotifications.h"
#include "menus/RewardManager.h"
#include "services/MyNotificationManager.h"

using engine::DateTime;
using engine::LocalNotifications;

namespace {

class Reminder : public testing_support::ServicesTest {
 protected:
  // now_ is declared further down but already has its value here, since member initializers run
  // before the constructor's body.
  Reminder() { host().clock().PinDate(now_); }
  MyNotificationManager& MakeReminder() {
    auto* reminder = Make("Notifications")->AddComponent<MyNotificationManager>();
    reminder->Title = "Chest";
    reminder->Description = "Your chest is ready";
    Frames(1);
    return *reminder;
  }
  LocalNotifications& kit() { return host().System<LocalNotifications>(); }
  DateTime now_{2024, 3, 1, 12, 0, 0};
};

TEST_F(Reminder, EachCallSchedulesTheOneReminderItsDelayAhead) {
  MyNotificationManager& reminder = MakeReminder();
  ASSERT_EQ(kit().channels().size(), 1u);
  EXPECT_EQ(kit().channels()[0].id, "DailyReward");
  EXPECT_EQ(kit().channels()[0].name, "Daily Reward");
  EXPECT_EQ(kit().channels()[0].description, "Daily Reward");
  // The delay counts seconds: 3600 is an hour, and 24 is 24 seconds, not a day. The second pass
  // also shows that the earlier reminder is replaced, as the pending list still holds one.
  for (float delay : {3600.0f, 24.0f}) {
    SCOPED_TRACE(delay);
    const DateTime asked = engine::Time::Now();
    reminder.ShowNotification(delay);
    ASSERT_EQ(kit().scheduled().size(), 1u) << "a new reminder takes the place of the one pending";
    const engine::LocalNotification& n = kit().scheduled()[0];
    EXPECT_NEAR((n.fireTime - asked).TotalSeconds(), delay, 1e-3);
    EXPECT_EQ(n.title, "Chest");
    EXPECT_EQ(n.body, "Your chest is ready");
  }
}

TEST_F(Reminder, NoReminderWhileTheUserHasNotificationsOff) {
  engine::DeviceProfile profile;
  profile.values["notifications.enabled"] = "0";
  engine::Device::SetProfile(profile);
  MakeReminder().ShowNotification(60);
  EXPECT_TRUE(kit().scheduled().empty());
}

TEST_F(Reminder, OpenedFromTheReminderWithNoChestAroundTheGameCarriesOn) {
  MyNotificationManager& reminder = MakeReminder();
  reminder.ShowNotification(10);
  // One second past the ten-second delay, so the next frame delivers the reminder.
  host().clock().PinDate(now_.AddSeconds(11));
  Frames(1);
  ASSERT_EQ(kit().delivered().size(), 1u);
  ASSERT_TRUE(kit().OpenFromNotification(kit().delivered()[0].id));
  Frames(1);
  EXPECT_TRUE(log_.Contains("opened from the reminder with no chest in the scene"));

  // A chest met later: its dialog and confetti open.
  engine::Node* chestNode = Make("Chest");
  auto* chest = chestNode->AddComponent<RewardManager>();
  chest->rewardDialog = Make("Dialog");
  // Dialog and confetti start switched off, so finding them active at the end shows that opening
  // the reminder did it.
  chest->rewardDialog->SetActive(false);
  chest->confettiParticle = Make("Confetti");
  chest->confettiParticle->SetActive(false);
  Frames(1);
  ASSERT_TRUE(kit().OpenFromNotification(kit().delivered()[0].id));
  Frames(1);
  EXPECT_TRUE(chest->rewardDialog->activeSelf());
  EXPECT_TRUE(chest->confettiParticle->activeSelf());
}

}  // namespace
