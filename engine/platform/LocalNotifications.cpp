/*
 * Keeps local notifications in memory and moves each from the pending list to the shown list once
 * the host clock reaches its fire time. Channels must be registered first, because creating and
 * scheduling both check the channel id against that list. Opens of shown notifications are queued,
 * and PreFrame hands them to the handlers after it has moved what fell due.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Log.h"

namespace engine {

LocalNotifications::LocalNotifications(Engine& host) : host_(host) {}

void LocalNotifications::Initialize(std::vector<NotificationChannel> channels) {
  channels_ = std::move(channels);
  initialized_ = true;
  for (const NotificationChannel& c : channels_) Log::Info("Notifications: channel '", c.id, "' (", c.name, ")");
}

std::optional<LocalNotification> LocalNotifications::CreateNotification(std::string_view channelId) const {
  if (!initialized_) return std::nullopt;
  if (Device::Profile().Value("notifications.enabled", "1") == "0") return std::nullopt;
  const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
  if (!known) return std::nullopt;
  LocalNotification n;
  n.channelId = std::string(channelId);
  return n;
}

// Before Initialize the channel list is empty, so this refuses everything without a test of its
// own. Ids start at 1, which leaves 0 free to mean failure.
int LocalNotifications::Schedule(LocalNotification notification) {
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const auto& c) { return c.id == notification.channelId; });
  if (!known) {
    Log::Error("Notifications: channel '", notification.channelId, "' is not registered; nothing scheduled");
    return 0;
  }
  notification.id = nextId_++;
  Log::Info("Notifications: '", notification.title, "' scheduled for ", notification.fireTime.ToString());
  scheduled_.push_back(std::move(notification));
  return scheduled_.back().id;
}

bool LocalNotifications::Cancel(int id) {
  const auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const auto& n) { return n.id == id; });
  if (it == scheduled_.end()) return false;
  scheduled_.erase(it);
  return true;
}

int LocalNotifications::CancelAll(std::string_view channelId) {
  const auto before = scheduled_.size();
  std::erase_if(scheduled_, [&](const auto& n) { return n.channelId == channelId; });
  return static_cast<int>(before - scheduled_.size());
}

bool LocalNotifications::OpenFromNotification(int id) {
  const auto it = std::find_if(delivered_.begin(), delivered_.end(), [&](const auto& n) { return n.id == id; });
  if (it == delivered_.end()) return false;
  // The entry is copied and stays in the shown list, so it can be opened again; two calls before a
  // frame queue two opens.
  opened_.push_back(*it);
  return true;
}

int LocalNotifications::AddOpenedHandler(OpenedHandler handler) {
  handlers_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void LocalNotifications::RemoveOpenedHandler(int token) {
  std::erase_if(handlers_, [&](const auto& h) { return h.first == token; });
}

void LocalNotifications::PreFrame() {
  const DateTime now = host_.clock().Now();
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->fireTime <= now) {
      Log::Info("Notifications: '", it->title, "' shown");
      delivered_.push_back(std::move(*it));
      // erase returns the element after the removed one, so the iterator must not advance as well,
      // or that one would miss its turn this frame.
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  if (opened_.empty()) return;
  const std::vector<LocalNotification> opened = std::move(opened_);
  // The queue is emptied before any handler runs, so an open raised inside a handler waits for the
  // next frame.
  opened_.clear();
  for (const LocalNotification& n : opened) {
    // Copied: a handler may add or remove handlers.
    const auto handlers = handlers_;
    for (const auto& [token, handler] : handlers) {
      if (handler) handler(n);
    }
  }
}

}  // namespace engine
