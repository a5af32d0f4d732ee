#pragma once
// Small steps the menu screens share: their analytics events (nothing is sent while no analytics
// facade exists) and the no-video popup a video offer shows when no video can play.
#include <string_view>

#include "engine/platform/AnalyticsService.h"

/// Sends a plain analytics event.
void MenuEvent(std::string_view name);
/// Sends a custom analytics event with its table of values.
void MenuCustomEvent(std::string_view name, const engine::AnalyticsTable& table = {});
/// Shows the main menu's no-video popup; logs an error naming `who` when there is none.
void ShowNoVideoPopup(std::string_view who);
