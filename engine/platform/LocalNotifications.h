#pragma once
// Stand-in for the local-notification kit. It keeps what a phone would: the channels the app
// registered, the notifications scheduled and not yet due, and those the device has shown; it logs each
// change and delivers nothing off the machine. A notification falls due by the host's date (the date
// source the game reads), so a pinned date decides exactly when. Opening the app from a notification
// is a device event: tests (or a run) raise it with OpenFromNotification, and the kit hands it to the
// registered handlers at the start of the next frame, never inside the call.
//
// Device settings: notifications.enabled = 1|0 (0: the user switched them off; creating one gives none).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Engine.h"

namespace engine {

/// A notification channel the app registers.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  ///< the kit's default importance
};

/// One local notification.
struct LocalNotification {
  int id = 0;              ///< given when it is scheduled
  std::string channelId;
  std::string title;
  std::string body;
  DateTime fireTime;       ///< when the device shows it (the host's local date)
  std::string smallIcon;
  std::string largeIcon;
};

class LocalNotifications : public EngineSystem {
 public:
  using OpenedHandler = std::function<void(const LocalNotification&)>;

  explicit LocalNotifications(Engine& host);

  /// The kit of the current host.
  static LocalNotifications& Current() { return Engine::Current().System<LocalNotifications>(); }

  /// Registers the app's channels (a second call replaces them).
  void Initialize(std::vector<NotificationChannel> channels);
  bool initialized() const { return initialized_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }

  /// A new notification on channel `channelId`; none before Initialize, for an unknown channel, or
  /// while the user has notifications switched off.
  std::optional<LocalNotification> CreateNotification(std::string_view channelId) const;
  /// Schedules `notification`; returns its id (0: not scheduled, the channel being unknown).
  int Schedule(LocalNotification notification);
  /// Cancels scheduled notification `id`; false when none such is pending.
  bool Cancel(int id);
  /// Cancels every pending notification of `channelId`; returns how many.
  int CancelAll(std::string_view channelId);

  /// Pending notifications, in the order they were scheduled.
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
  /// Notifications the device has shown, in the order they fell due.
  const std::vector<LocalNotification>& delivered() const { return delivered_; }

  /// The app is opened from shown notification `id` (a device event): the handlers get it next frame.
  /// False when no such notification was shown.
  bool OpenFromNotification(int id);
  /// Adds a handler of the opened event; returns a token for RemoveOpenedHandler.
  int AddOpenedHandler(OpenedHandler handler);
  void RemoveOpenedHandler(int token);

  /// Shows what fell due by the host's date and hands over pending opens.
  void PreFrame() override;

 private:
  Engine& host_;
  bool initialized_ = false;
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> delivered_;
  std::vector<LocalNotification> opened_;
  std::vector<std::pair<int, OpenedHandler>> handlers_;
  int nextId_ = 1;
  int nextToken_ = 1;
};

}  // namespace engine
