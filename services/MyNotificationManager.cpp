/*
 * Keeps one daily-reward reminder pending and reacts when the app is opened from it. The first
 * frame sets up the channel and adds a handler to the notification kit; an opened reminder then
 * travels through that handler to the chest's dialog. The token kept from the registration lets
 * OnDestroy take the handler out again.
 */
#include "services/MyNotificationManager.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "menus/RewardManager.h"

void MyNotificationManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("ShowNotification", &MyNotificationManager::ShowNotification);
  m.Add("NotificationOpenedEvent", &MyNotificationManager::NotificationOpenedEvent);
}

void MyNotificationManager::OnFirstFrame() {
  instance = this;
  engine::LocalNotifications& kit = engine::LocalNotifications::Current();
  kit.Initialize({{kChannelId, kChannelName, kChannelName}});
  // The handler holds a Ref, not a bare pointer, so it does nothing if it is called once this
  // manager is gone.
  engine::Ref<MyNotificationManager> self(this);
  openedToken_ = kit.AddOpenedHandler([self](const engine::LocalNotification& n) {
    if (n.channelId != kChannelId) return;
    if (MyNotificationManager* manager = self.Get()) manager->NotificationOpenedEvent();
  });
}

void MyNotificationManager::OnDestroy() {
  // The kit outlives the scenes, so it is still there when the scene's components go.
  if (engine::Engine* host = engine::Engine::TryCurrent(); host && openedToken_ != 0) {
    host->System<engine::LocalNotifications>().RemoveOpenedHandler(openedToken_);
  }
  // Zero means no handler is registered, so destruction before the first frame removes nothing.
  openedToken_ = 0;
}

void MyNotificationManager::ShowNotification(float delay) {
  engine::LocalNotifications& kit = engine::LocalNotifications::Current();
  auto notification = kit.CreateNotification(kChannelId);
  // Leaving before CancelAll keeps the pending reminder when no new one could be created.
  if (!notification) return;
  // Each call would add one more reminder of the same chest; the latest one stands.
  kit.CancelAll(kChannelId);
  notification->title = Title;
  notification->body = Description;
  // A delay of 3600 sets the reminder for one hour from now.
  notification->fireTime = engine::Time::Now().AddSeconds(delay);
  notification->smallIcon = kSmallIcon;
  notification->largeIcon = kLargeIcon;
  kit.Schedule(std::move(*notification));
}

void MyNotificationManager::NotificationOpenedEvent() {
  RewardManager* chest = RewardManager::instance.Get();
  if (!chest) {
    engine::Log::Warning("MyNotificationManager: opened from the reminder with no chest in the scene");
    return;
  }
  // Dialog and confetti are tested separately, so a missing one does not keep the other from
  // showing.
  if (engine::Node* dialog = chest->rewardDialog.Get()) dialog->SetActive(true);
  if (engine::Node* confetti = chest->confettiParticle.Get()) confetti->SetActive(true);
}
