#pragma once
// The daily-reward reminder: registers the reminder's notification channel, schedules the reminder
// (title and text set in the scene) a delay after now, and, when the player opens the game from it,
// opens the timed chest's reward dialog.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class MyNotificationManager : public engine::Component {
  ENGINE_COMPONENT(MyNotificationManager)
 public:
  static constexpr const char* kChannelId = "DailyReward";
  static constexpr const char* kChannelName = "Daily Reward";
  static constexpr const char* kSmallIcon = "icon_0";
  static constexpr const char* kLargeIcon = "icon_1";

  /// Set on its first frame.
  static inline engine::Ref<MyNotificationManager> instance;

  std::string Title;        ///< the reminder's title
  std::string Description;  ///< the reminder's text

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `instance`, registers the channel and listens for the app opened from a reminder.
  void OnFirstFrame() override;
  void OnDestroy() override;

  /// Schedules the reminder `delay` seconds from now, in place of any reminder still pending (one
  /// reminder at a time, however often it is asked for).
  void ShowNotification(float delay);
  /// The app was opened from the reminder: the timed chest's dialog and confetti show.
  void NotificationOpenedEvent();

 private:
  int openedToken_ = 0;
};
