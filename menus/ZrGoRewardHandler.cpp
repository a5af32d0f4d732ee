/*
 * The sweep's animation events keep the current multiple and bottle index up to date, and the
 * buttons act on the latest values. No thanks goes straight to StartPayment, while the video
 * button freezes the sweep first and pays from the video's callback. Payment is a timed routine
 * that shows the coins, counts up the menu's number, and only then changes the record, saves it
 * and claims. The running routine and paid_ together block a second payment throughout.
 */
#include "menus/ZrGoRewardHandler.h"

#include "core/PlayerDataController.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/RewardedVideo.h"
#include "services/EventAnalyticsScript.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

void ZrGoRewardHandler::RegisterMethods(engine::MethodTable& m) {
  m.Add("ForcedScalebtns", &ZrGoRewardHandler::ForcedScalebtns);
  m.Add("SetEarnedCoins", &ZrGoRewardHandler::SetEarnedCoins);
  m.Add("RewardsIndex", &ZrGoRewardHandler::RewardsIndex);
  m.Add("AnimationIndex", &ZrGoRewardHandler::AnimationIndex);
  m.Add("ActivateParticleEffect", &ZrGoRewardHandler::ActivateParticleEffect);
  m.Add("OnWatchVidoAd", &ZrGoRewardHandler::OnWatchVidoAd);
  m.Add("OnRewardClick", &ZrGoRewardHandler::OnRewardClick);
  m.Add("OnRewardSucces", &ZrGoRewardHandler::OnRewardSucces);
  m.Add("OnNoThanks", &ZrGoRewardHandler::OnNoThanks);
}

void ZrGoRewardHandler::OnFirstFrame() {
  for (const auto& effect : particleEffects) SetShown(effect, false);
  CallLater("ForcedScalebtns", kButtonScaleDelay);
}

void ZrGoRewardHandler::ForcedScalebtns() {
  if (GameOverMenuManager* menu = gameOverScript.Get()) {
    if (engine::Node* parent = menu->RewardParent.Get()) parent->transform.SetLocalScale({0.9f, 0.9f, 1});
  }
  if (engine::Node* next = NextBtn.Get()) next->transform.SetLocalScale({1, 1, 1});
}

// With a level reward of 200, a multiple of 3 shows and stores 600. It also marks the sweep as
// reported, which the video button requires.
void ZrGoRewardHandler::RewardsIndex(int32_t x) {
  currentX = x;
  reported_ = true;
  totalReward = currentX * levelReward;
  if (engine::Label* label = rewardTex.Get()) label->text = engine::ToText(totalReward);
}

void ZrGoRewardHandler::AnimationIndex(int32_t animIndex) { aniamtionIndex = animIndex; }

void ZrGoRewardHandler::ActivateParticleEffect(int32_t itemIndex) {
  if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= bottle.size()) return;
  const auto i = static_cast<size_t>(itemIndex);
  SetShown(bottle[i], false);
  // The effects list may be shorter than the bottles; such a bottle is hidden without an effect.
  if (i < particleEffects.size()) SetShown(particleEffects[i], true);
  engine::Node* scope = scopeTransform.Get();
  engine::Node* target = bottle[i].Get();
  if (scope && target) {
    engine::Vec3 at = scope->transform.localPosition();
    // Only x is taken over, so the scope keeps its height and depth. The positions are local, so
    // they match when scope and bottles share a parent space.
    at.x = target->transform.localPosition().x;
    scope->transform.SetLocalPosition(at);
  }
}

void ZrGoRewardHandler::OnWatchVidoAd() {
  // Once the gold is being paid a video could pay nothing more; and before the sweep has shown a
  // bottle there is no amount to stop on (the video would pay 0): the scope sweeps on either way.
  if (paymentStarted()) {
    engine::Log::Info("ZrGoRewardHandler: the gold is already being paid; no video is offered");
    return;
  }
  if (!reported_) {
    engine::Log::Info("ZrGoRewardHandler: no bottle under the scope yet; no video is offered");
    return;
  }
  AdsManager* ads = AdsManager::instance.Get();
  // Readiness is tested before anything is frozen, so without a video the scope goes on sweeping
  // and the player can try again.
  if (!ads || !ads->isAdReady()) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->noVideoPopup, true);
    return;
  }
  // Stopped first so that the sweep no longer moves the multiple while the video plays. The total
  // is then worked out again from that multiple and the present levelReward.
  if (engine::Animator* sweep = animator.Get()) sweep->SetEnabled(false);
  RewardsIndex(currentX);
  ActivateParticleEffect(aniamtionIndex);
  OnRewardClick();
}

void ZrGoRewardHandler::OnRewardClick() {
  // No popup is passed because OnWatchVidoAd has already dealt with the case of no video.
  OfferRewardedVideo(*this, &ZrGoRewardHandler::OnRewardSucces, nullptr);
}

void ZrGoRewardHandler::OnRewardSucces(bool isSuccess) {
  // An unwatched video starts no payment, so the plain gold can still be taken.
  if (!isSuccess) return;
  // No thanks may have been taken while the video played. StartPayment would refuse as well, but
  // the event below would still be sent.
  if (paymentStarted()) {
    engine::Log::Info("ZrGoRewardHandler: the gold was paid before the video ended");
    return;
  }
  StartPayment(totalReward, true);
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent("RD_GO2x");
}

void ZrGoRewardHandler::OnNoThanks() { StartPayment(levelReward, false); }

void ZrGoRewardHandler::StartPayment(int32_t amount, bool multiplied) {
  // One payment per board: a second button, a second tap or a late video would pay the level again.
  if (paymentStarted()) {
    engine::Log::Info("ZrGoRewardHandler: the gold is already being paid");
    return;
  }
  // The handle is kept because it makes paymentStarted true during the waits, before paid_ is set.
  payment_ = StartRoutine(Payment(amount, multiplied));
}

engine::Routine ZrGoRewardHandler::Payment(int32_t amount, bool multiplied) {
  GameOverMenuManager* menu = gameOverScript ? gameOverScript.Get() : GameOverMenuManager::instance.Get();
  if (menu) menu->SetEarenedGold(amount);
  if (multiplied) co_await engine::Seconds{kMultipliedCoinDelay};
  menu = gameOverScript ? gameOverScript.Get() : GameOverMenuManager::instance.Get();
  if (menu) {
    SetShown(menu->coin1xAnimation, !multiplied);
    SetShown(menu->coin2xAnimation, multiplied);
  }
  co_await engine::Seconds{kCountDelay};
  menu = gameOverScript ? gameOverScript.Get() : GameOverMenuManager::instance.Get();
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // A count by nothing never ends and would keep the coin sound playing.
  if (NumberAnimatorScript* counter = menu ? menu->animatorScript.Get() : nullptr; counter && amount != 0) {
    // The record is still unpaid here, so its gold is the right starting number for the count.
    counter->AddRemoveGold(amount, holder ? holder->playerData.PlayerGold : 0);
  }
  co_await engine::Seconds{kPayDelay};
  holder = PlayerDataController::Instance.Get();
  // paid_ is still false on this way out, so a later request can start a new payment.
  if (!holder) {
    engine::Log::Error("ZrGoRewardHandler: no player data to pay ", amount, " gold into");
    co_return;
  }
  // Set before the routine ends, because from then on the handle no longer reports it as running.
  paid_ = true;
  holder->playerData.PlayerGold += amount;
  // Saved before OnClaim, which leaves the level.
  holder->Save();
  menu = gameOverScript ? gameOverScript.Get() : GameOverMenuManager::instance.Get();
  if (menu) menu->OnClaim();
}
