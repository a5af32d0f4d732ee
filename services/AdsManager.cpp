#include "services/AdsManager.h"

#include <utility>

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "menus/MainMenuManager.h"
#include "menus/ZRMissionManager.h"
#include "services/AdAttribution.h"
#include "services/EventAnalyticsScript.h"

namespace {

engine::AdsKit& Kit() { return engine::AdsKit::Current(); }

// Ad-kind code of an impression record; 0 for a format the game does not report.
int AdTypeCode(engine::AdFormat format) {
  switch (format) {
    case engine::AdFormat::Banner: return AdAttribution::kBanner;
    case engine::AdFormat::Mrec: return AdAttribution::kMrec;
    case engine::AdFormat::Interstitial: return AdAttribution::kInterstitial;
    case engine::AdFormat::Rewarded: return AdAttribution::kRewarded;
    case engine::AdFormat::AppOpen: return AdAttribution::kAppOpen;
    case engine::AdFormat::RewardedInterstitial:
    case engine::AdFormat::Count: break;
  }
  return 0;
}

}  // namespace

void AdsManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("RequestBanner", &AdsManager::RequestBanner);
  m.Add("RemoveBanner", &AdsManager::RemoveBanner);
  m.Add("ShowHideNativeAd", &AdsManager::ShowHideNativeAd);
  m.Add("ShowPlacementAd", &AdsManager::ShowPlacementAd);
  m.Add("ShowAppOpen", &AdsManager::ShowAppOpen);
  m.Add("NoRewardedAdAvailable", &AdsManager::NoRewardedAdAvailable);
}

void AdsManager::OnCreate() {
  instance = this;
  engine::AdsKit& kit = Kit();
  kit.SetMrecLoadedHandler(&AdsManager::OnMrecLoadedEvent);
  kit.SetRevenuePaidHandler(&AdsManager::OnAdRevenuePaidEvent);
  kit.Initialize(adUnits, [] {
    if (AdAttribution* bridge = AdAttribution::Current()) bridge->OnAdsInitialized();
  });
}

void AdsManager::OnFirstFrame() { engine::KeepAcrossScenes(&node()); }

void AdsManager::RequestBanner() { Kit().ShowBanner(bannerPosition, true); }

void AdsManager::RemoveBanner() { Kit().HideBanner(); }

void AdsManager::ShowHideNativeAd(bool isShow) {
  if (isShow) {
    Kit().ShowMrec(nativeBannerPosition);
  } else {
    Kit().HideMrec();
  }
}

bool AdsManager::isMenuAdReadyToShow() { return Kit().IsInterstitialReady(); }

bool AdsManager::isGamePlayAdReadyToShow() {
  const bool ready = Kit().IsInterstitialReady();
  if (EventAnalyticsScript::instance) {
    try {
      EventAnalyticsScript::instance->AddAnalyticsEvent(ready ? "Ads_Yes" : "Ads_No");
    } catch (...) {
      // A failed readiness report must not change the answer.
    }
  }
  return ready;
}

bool AdsManager::isAdReady() { return Kit().IsRewardedReady(); }

bool AdsManager::isRewardInterstitialReady() { return Kit().IsRewardedInterstitialReady(); }

void AdsManager::ShowPlacementAd() {
  if (Kit().IsInterstitialReady()) Kit().ShowInterstitial();
}

void AdsManager::ShowAppOpen() { Kit().ShowAppOpen(); }

void AdsManager::NoRewardedAdAvailable() {
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::NO_VIDEO_POPUP);
}

void AdsManager::ShowRewardBasedVideo(std::function<void(bool)> callback) {
  rewardCallBack = std::move(callback);  // a caller still waiting is dropped without a call
  engine::Ref<AdsManager> self(this);
  const bool shown = Kit().IsRewardedReady() && Kit().ShowRewarded([self](bool earned) {
    if (self) {
      self->RewardedAdCallBack(earned);
    } else {
      engine::Log::Warning("Rewarded video ended after its ads facade was destroyed; Is Success ", earned);
    }
  });
  if (shown) return;
  // No video (or the kit refused to show one): the caller hears false before this returns. The
  // callback is cleared first so that a caller asking again from inside it is not wiped out.
  auto waiting = std::exchange(rewardCallBack, nullptr);
  if (waiting) waiting(false);
}

void AdsManager::RewardedAdCallBack(bool success) {
  engine::Log::Info("Is Success ", success);
  if (!rewardCallBack) return;
  auto waiting = std::exchange(rewardCallBack, nullptr);
  waiting(success);
  if (success) {
    ZRMissionManager::SaveMissionData(MISSIONS::WATCH_MULTIPLE_ADS);
    ZRMissionManager::SaveMissionData(MISSIONS::WATCH_AD);
  }
}

void AdsManager::OnMrecLoadedEvent(const engine::AdInfo&) { MConstants::ISNATIVE_AD_LOADED = true; }

void AdsManager::OnAdRevenuePaidEvent(const engine::AdInfo& info) {
  const int code = AdTypeCode(info.format);
  if (code == 0) return;
  AdAttribution* bridge = AdAttribution::Current();
  if (!bridge) return;
  // The record's mediation field carries the ad format and its ad id the ad unit that served it.
  bridge->trackAdImpressionRevenue(info.networkName, info.formatLabel, info.adUnitId, code, info.revenue * 1000.0);
}
