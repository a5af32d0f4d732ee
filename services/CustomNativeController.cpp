/*
 * Swaps the ads through the facade: the banner goes first, then a loaded native ad shows; closing
 * hides that ad before asking for a banner.
 */
#include "services/CustomNativeController.h"

#include "core/MConstants.h"
#include "services/AdsManager.h"

void CustomNativeController::OnEnable() {
  if (AdsManager::instance) AdsManager::instance->RemoveBanner();
  if (AdsManager::instance && MConstants::ISNATIVE_AD_LOADED) AdsManager::instance->ShowHideNativeAd(true);
}

void CustomNativeController::OnDisable() {
  if (!AdsManager::instance) return;
  AdsManager::instance->ShowHideNativeAd(false);
  AdsManager::instance->RequestBanner();
}
