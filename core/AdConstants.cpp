/*
 * Reads and clears the persistent yes/no switches and restores the in-memory statics. A switch
 * that was never stored reads as yes, so ads and menus start out allowed. Clearing one saves the 0
 * first and only then asks the current controller to hide its banner. The reset touches the
 * statics alone and leaves the stored switches as they are.
 */
#include "core/AdConstants.h"

#include <string_view>

#include "core/AdController.h"
#include "engine/KeyValueStore.h"

namespace {

// A stored value other than 1 reads as no, so 0 and 2 both give false.
bool FlagIsSet(std::string_view key) { return engine::KeyValueStore::Instance().GetInt(key, 1) == 1; }

void ClearFlag(std::string_view key) {
  auto& store = engine::KeyValueStore::Instance();
  store.SetInt(key, 0);
  store.Save();
  if (AdController* controller = AdController::instance.Get()) controller->HideBannerAd();
}

}  // namespace

bool AdConstants::shouldDisplayAds() { return FlagIsSet("ADS_KEY"); }
bool AdConstants::userConsentFunc() { return FlagIsSet("userConsent"); }
bool AdConstants::shouldDisplayRateMenu() { return FlagIsSet("RATE_KEY"); }
bool AdConstants::shouldDisplayCPMenu() { return FlagIsSet("CP_Menu"); }

void AdConstants::disableAds() { ClearFlag("ADS_KEY"); }
void AdConstants::userHasRatedApp() { ClearFlag("RATE_KEY"); }
void AdConstants::userHasClickedCrossPromo() { ClearFlag("CP_Menu"); }

void AdConstants::ResetToInitialValues() {
  currentState = States::OnGameOver;
  packageName.clear();
  adAfterPlay = 0;
  isfirstTime = true;
  isLowEndDevice = false;
  limitAds = false;
  showAd = false;
  showBannerAd = false;
  isRewardedAd = false;
  sawRewardedAd = false;
  sawCompleteRewardedAd = false;
  adSwitch = 1;
  shouldBannerShowInMatch = 1;
  isUiOverNgui = false;
  shouldShowRateMenu = true;
}
