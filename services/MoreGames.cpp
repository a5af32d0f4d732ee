/*
 * Ties the banner to the panel's visibility through the ads kit and turns button ids into store
 * pages.
 */
#include "services/MoreGames.h"

#include "engine/Device.h"
#include "engine/platform/AdsKit.h"
#include "services/AdsManager.h"
#include "services/StorePage.h"

void MoreGames::RegisterMethods(engine::MethodTable& m) { m.Add("oNMoreGames", &MoreGames::oNMoreGames); }

void MoreGames::OnEnable() { engine::AdsKit::Current().HideBanner(); }

void MoreGames::OnDisable() {
  // The position comes from the ads facade, so without one the banner stays hidden.
  if (AdsManager* ads = AdsManager::instance.Get()) engine::AdsKit::Current().ShowBanner(ads->bannerPosition, true);
}

void MoreGames::oNMoreGames(std::string id) { engine::Device::OpenUrl(store_page::For(id)); }
