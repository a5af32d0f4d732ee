/*
 * Runs the in-level HUD of the player: power-up buttons and their charges, health, impact effects,
 * hint panels, and the switch between player camera and strike cut-aways. Button handlers check
 * the player record, spend a charge or offer a reward video, act on the weapons or a strike, and
 * then call RefreshData, which redraws the buttons from the record and the weapon in hand. Health
 * changes pass through TakeDamage, which also ends the level at zero. An air strike hides controls
 * and camera and lowers the music; ResetAfterAirStrike brings them back. LevelStart must have
 * stored the normal music volume before that happens.
 */
#include "levels/ZrPlayerUIController.h"

#include <exception>

#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "core/PlayerDataController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "menus/ZRMissionManager.h"
#include "player/ThirdPersonMover.h"
#include "player/WeaponController.h"
#include "player/ZRCover.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRDropArrow.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"
#include "services/ServicesBootstrap.h"

namespace {

using Mode = MConstants::GAME_MODES;

// A reference that is unset or whose node is gone is skipped, so callers can pass optional HUD
// pieces without checking them first.
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->text = std::move(text);
}

// Hands out a pointer into the live player data, so edits take effect in memory at once but need a
// save to be kept. Null when there is no data controller, which callers must check.
PlayerDataSerializeable* Record() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  return holder ? &holder->playerData : nullptr;
}

// Does nothing without a data controller; the caller is not told.
void SaveRecord() {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->Save();
}

/// The pooled impact effect for what a shot or an arrow met, by its tag.
std::string_view EffectFor(const engine::Node& hitObject) {
  if (hitObject.CompareTag("Water")) return "BulletHitWater";
  if (hitObject.CompareTag("Metal")) return "BulletHitMetal";
  if (hitObject.CompareTag("Flesh")) return "PlayerBloodFX";
  return "BulletHitGround";
}

// Prefers the node reported with the hit and falls back to the node that carries the collider.
// Null when the hit has neither, and both SpawnParticle overloads then stop.
engine::Node* HitObject(engine::Node* node, engine::Collider* collider) {
  if (node) return node;
  return collider ? &collider->node() : nullptr;
}

}  // namespace

// Binds each handler to the name it is called by. The strings are separate from the C++ names, so
// renaming a method must leave its string as it is, or callers by name no longer reach it.
void ZrPlayerUIController::RegisterMethods(engine::MethodTable& m) {
  m.Add("TakeDamage", &ZrPlayerUIController::TakeDamage);
  m.Add("ShowHideControls", &ZrPlayerUIController::ShowHideControls);
  m.Add("ShowHideMainCamera", &ZrPlayerUIController::ShowHideMainCamera);
  m.Add("ShowHideZoomControls", &ZrPlayerUIController::ShowHideZoomControls);
  m.Add("ShowReleaseToShoot", &ZrPlayerUIController::ShowReleaseToShoot);
  m.Add("ShowHoldToShoot", &ZrPlayerUIController::ShowHoldToShoot);
  m.Add("OnLastBullet", &ZrPlayerUIController::OnLastBullet);
  m.Add("HideIndicator", &ZrPlayerUIController::HideIndicator);
  m.Add("OnNextWave", &ZrPlayerUIController::OnNextWave);
  m.Add("RefreshDetails", &ZrPlayerUIController::RefreshDetails);
  m.Add("RefreshData", &ZrPlayerUIController::RefreshData);
  m.Add("OnMachineGunClick", &ZrPlayerUIController::OnMachineGunClick);
  m.Add("OnRpgClick", &ZrPlayerUIController::OnRpgClick);
  m.Add("OnAirStrike", &ZrPlayerUIController::OnAirStrike);
  m.Add("AttackByArrow", &ZrPlayerUIController::AttackByArrow);
  m.Add("OnShotGun", &ZrPlayerUIController::OnShotGun);
  m.Add("OnSniperGun", &ZrPlayerUIController::OnSniperGun);
  m.Add("OnBlockTry", &ZrPlayerUIController::OnBlockTry);
  m.Add("ResetAfterAirStrike", &ZrPlayerUIController::ResetAfterAirStrike);
  m.Add("OnGoldenRabbitHit", &ZrPlayerUIController::OnGoldenRabbitHit);
  m.Add("OnplayerRevive", &ZrPlayerUIController::OnplayerRevive);
  m.Add("OnAdSuccess", &ZrPlayerUIController::OnAdSuccess);
  m.Add("OnAdSuccessRPG", &ZrPlayerUIController::OnAdSuccessRPG);
  m.Add("OnAdSuccessAirStrike", &ZrPlayerUIController::OnAdSuccessAirStrike);
  m.Add("OnAdSuccessArrow", &ZrPlayerUIController::OnAdSuccessArrow);
}

// Publishes the instance before the early return, so it is set even when an ads facade already
// exists. Otherwise one facade is created, from the template assigned to this component first and
// from the named asset second.
void ZrPlayerUIController::OnCreate() {
  instance = this;
  if (AdsManager::instance) return;
  if (engine::Node* templ = adsManagerTemplate.Get()) {
    engine::Instantiate(*templ);
  } else if (engine::Assets::HasTemplate(ServicesBootstrap::kAdsTemplate)) {
    engine::Instantiate(*engine::Assets::Template(ServicesBootstrap::kAdsTemplate));
  } else {
    engine::Log::Error("ZrPlayerUIController: no ads facade and no template to create one");
  }
}

void ZrPlayerUIController::OnFirstFrame() { StartRoutine(LevelStart()); }

// Start-up is put off to the end of the frame, so work that other components do earlier in that
// frame is finished before the HUD reads the level, the record and the weapons.
engine::Routine ZrPlayerUIController::LevelStart() {
  co_await engine::EndOfFrame();
  RefreshDetails();
  // Tests the level number alone, so this applies to level 1 of every mode, unlike
  // IsFirstCampaignLevel, which also asks for MODE1.
  if (MConstants::CurrentLevelNumber == 1) {
    if (AdsManager* ads = AdsManager::instance.Get()) ads->RemoveBanner();
  }
  // Has to be read before a strike lowers the music, because ShowHideMainCamera(true) restores
  // exactly this value.
  if (engine::AudioSource* music = bgAudioSource.Get()) defultBgValume = music->volume;
  if (ZRDropArrow* arrows = arrowAttackManager.Get()) arrows->SpawnArrows();
  SetShown(arrowWaitObject, false);
  RefreshData();
  if (!IsFirstCampaignLevel()) SetShown(extraBtnsToHide, true);
  // Health must be filled before the call below. TakeDamage(0) merely redraws the bar and the
  // text, but with health at zero it would go on to end the level.
  currentHealth = maxHealth;
  TakeDamage(0);
}

bool ZrPlayerUIController::IsFirstCampaignLevel() const {
  return MConstants::CurrentGameMode == Mode::MODE1 && MConstants::CurrentLevelNumber == 1;
}

// Null without a walker and also while the walker has no wave yet; the strike buttons then do
// nothing and keep their charge.
ZRWave* ZrPlayerUIController::CurrentWave() const {
  FollowWayPoints* walker = followWayPoints.Get();
  return walker ? walker->currentWave.Get() : nullptr;
}

// Gives -1 when there is no weapon controller. RefreshData compares the index only inside its own
// check for the controller, so -1 never decides which button shows.
int ZrPlayerUIController::CurrentWeaponIndex() const {
  WeaponController* weapons = weaponController.Get();
  return weapons ? weapons->currentWeaponIndex : -1;
}

void ZrPlayerUIController::SendEvent(std::string_view name) const {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

void ZrPlayerUIController::SetMusicVolume(float volume) {
  if (engine::AudioSource* music = bgAudioSource.Get()) music->volume = volume;
}

// ---- Level and wave lines ----

void ZrPlayerUIController::RefreshDetails() {
  int number = MConstants::CurrentLevelNumber;
  PlayerDataSerializeable* record = Record();
  if (MConstants::CurrentGameMode == Mode::MODE1 && record && record->LastUnlockedLevel_Mode1 >= MConstants::MAX_LEVELS) {
    // Past the last campaign level the line keeps counting: the number is taken once per level.
    if (!levelNumberTaken) {
      // With lastTempLvl at 3 the line reads MAX_LEVELS + 3, and the record moves on to 4 for the
      // next level. The flag keeps later refreshes, such as the one in OnNextWave, from counting
      // further.
      shownLevelNumber = MConstants::MAX_LEVELS + record->lastTempLvl;
      record->lastTempLvl += 1;
      levelNumberTaken = true;
    }
    number = shownLevelNumber;
  }
  SetText(levelDetailTxt, "Level " + std::to_string(number));
}

// The counter goes up before the event is built, so the event carries the new count. The counter
// rises even when there is no analytics object.
void ZrPlayerUIController::OnNextWave() {
  currentWaves += 1;
  RefreshDetails();
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
    analytics->AddAnalyticsEvent(EventCatalogue::Wave(MConstants::CurrentLevelNumber, currentWaves));
  }
}

void ZrPlayerUIController::SetWaveDetail(const std::map<std::string, WaveDetails>& /*details*/) {
  // The leading :: is needed because the member list of the same name hides the type inside the
  // class. Each row is hidden whatever the counters say.
  for (const ::WaveUIDetails& row : WaveUIDetails) SetShown(row.parentObject, false);
}

void ZrPlayerUIController::ShowHideMissionInfo(bool show, std::string_view text) {
  SetShown(missionMianObject, show);
  SetText(missionInfoText, std::string(text));
}

// Switches off the canvas and not its node; ShowHideControls(true) switches it on again.
void ZrPlayerUIController::HideIndicator() {
  if (engine::UiCanvas* canvas = indicatorCanvas.Get()) canvas->SetEnabled(false);
}

// ---- Buttons ----

void ZrPlayerUIController::RefreshData() {
  // Safe to call repeatedly, since it changes no charge. Call it after changing a charge or the
  // weapon in hand, because nothing here watches those values.
  PlayerDataSerializeable* record = Record();
  if (!record) {
    engine::Log::Error("ZrPlayerUIController: no player record for the power-up buttons");
    return;
  }
  WeaponController* weapons = weaponController.Get();
  const int current = CurrentWeaponIndex();
  const bool machineGunLevel = LevelsManager::PlayedLevelFlag(&Level::isMachineGunLevel);

  SetText(machineGuncountDT, std::to_string(record->machineGunCount));
  // The video button stands for "no charges left". It stays away once the gun is paid for in this
  // level: with a count of 0 and machinWeaponEquiped true, a click still equips the gun for free.
  SetShown(adBtn, record->machineGunCount <= 0 && !machinWeaponEquiped);
  SetText(arrowcountDT, std::to_string(record->arrowCount));
  SetShown(adBtnArrow, record->arrowCount <= 0);
  // Without a weapon controller these buttons keep whatever state they had. Otherwise the button
  // of the weapon already in hand is hidden.
  if (weapons) {
    SetShown(machineGunBtn, current != weapons->machineGunIndex);
    SetShown(RpgBtn, current != weapons->RpdIndex && !LevelsManager::PlayedLevelFlag(&Level::rpgDisabled));
    // The way back to the bought gun shows whenever another weapon is in hand (the shotgun included).
    const int primary = record->CurrentSelectedPrimaryGun;
    SetShown(gunBtn, current != primary && !machineGunLevel);
    SetShown(shotGunBtn, current != weapons->shotGunIndex);
  }
  SetShown(AirStrikeBtn, !LevelsManager::PlayedLevelFlag(&Level::airstrikeDisabled));
  SetShown(arrowsBtn, !LevelsManager::PlayedLevelFlag(&Level::arrowsDisabled));
  SetText(airStrikecountDT, std::to_string(record->airStrikeCount));
  SetShown(adBtnAirStrike, record->airStrikeCount <= 0);
  SetText(rpgcountDT, std::to_string(record->rpgCount));
  SetShown(adBtnRpg, record->rpgCount <= 0 && !rpgWeaponEquiped);
}

// True means a video was started, not that it was watched; the outcome arrives later through
// onVideo. When no video is ready the player gets a popup and onVideo is never called.
bool ZrPlayerUIController::OfferVideo(void (ZrPlayerUIController::*onVideo)(bool)) {
  AdsManager* ads = AdsManager::instance.Get();
  if (ads && ads->isAdReady()) {
    // The video can outlast this controller, so the callback holds a checked reference instead of
    // a bare this and drops the result if the controller is gone.
    engine::Ref<ZrPlayerUIController> self(this);
    ads->ShowRewardBasedVideo([self, onVideo](bool success) {
      if (ZrPlayerUIController* side = self.Get()) (side->*onVideo)(success);
    });
    return true;
  }
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Node* popup = hud ? hud->noVideoPopup.Get() : nullptr) {
    popup->SetActive(true);
  } else {
    engine::Log::Error("ZrPlayerUIController: no video ready and no popup to say so");
  }
  return false;
}

// Shared path of the machine-gun and rocket buttons. The struct is passed by value, so its charges
// and paid members have to refer to the originals; otherwise the spending below would be lost on
// return.
void ZrPlayerUIController::ClickPaidPowerUp(PaidPowerUp powerUp) {
  WeaponController* weapons = weaponController.Get();
  if (!weapons) {
    engine::Log::Error("ZrPlayerUIController: no weapon controller for the ", powerUp.event, " button");
    return;
  }
  // Checked before anything is spent, so a second click with the weapon already in hand costs
  // nothing and offers no video.
  if (weapons->currentWeaponIndex == powerUp.index) return;
  if (powerUp.charges <= 0 && !powerUp.paid) {
    OfferVideo(powerUp.onVideo);
    return;
  }
  // A weapon paid for once stays free for the rest of the level.
  if (!powerUp.paid) powerUp.charges -= 1;
  // Example with one charge: the first click leaves 0 and sets paid. After a change to the
  // shotgun, the next click skips both the video offer and the decrement and just equips the
  // weapon again.
  powerUp.paid = true;
  // The weapon is selected before RefreshData, which reads the current index to decide which
  // button to hide. The save comes after the decrement, so the file holds the lower count.
  weapons->SelectWeapon(powerUp.index);
  RefreshData();
  SaveRecord();
  SendEvent(powerUp.event);
  weapons->ShowMachinGunInfo();
}

void ZrPlayerUIController::OnMachineGunClick() {
  PlayerDataSerializeable* record = Record();
  WeaponController* weapons = weaponController.Get();
  if (!record || !weapons) {
    engine::Log::Error("ZrPlayerUIController: the machine-gun button needs the player record and the weapons");
    return;
  }
  ClickPaidPowerUp({record->machineGunCount, machinWeaponEquiped, weapons->machineGunIndex, "MachineGun",
                    &ZrPlayerUIController::OnAdSuccess});
}

void ZrPlayerUIController::OnRpgClick() {
  PlayerDataSerializeable* record = Record();
  WeaponController* weapons = weaponController.Get();
  if (!record || !weapons) {
    engine::Log::Error("ZrPlayerUIController: the rocket button needs the player record and the weapons");
    return;
  }
  ClickPaidPowerUp({record->rpgCount, rpgWeaponEquiped, weapons->RpdIndex, "RpgGun", &ZrPlayerUIController::OnAdSuccessRPG});
}

// Takes the counter by reference so that one routine serves all four power-ups. It saves at once,
// so the reward is kept even if the click that may follow ends early.
void ZrPlayerUIController::RefillByVideo(int32_t& charges) {
  charges += kVideoCharges;
  SaveRecord();
  RefreshData();
}

void ZrPlayerUIController::OnAdSuccess(bool success) {
  PlayerDataSerializeable* record = Record();
  if (!success || !record) return;
  RefillByVideo(record->machineGunCount);
  OnMachineGunClick();  // spends one of the two and equips the gun
  SendEvent("RD_MachineGun");
}

void ZrPlayerUIController::OnAdSuccessRPG(bool success) {
  PlayerDataSerializeable* record = Record();
  if (!success || !record) return;
  RefillByVideo(record->rpgCount);
  OnRpgClick();
  SendEvent("RD_RpgGun");
}

// Refills without launching: the player has to press the strike button again. The machine-gun and
// rocket rewards differ, as they repeat the click themselves.
void ZrPlayerUIController::OnAdSuccessAirStrike(bool success) {
  PlayerDataSerializeable* record = Record();
  if (!success || !record) return;
  RefillByVideo(record->airStrikeCount);
  SendEvent("RD_AirStrike");
}

void ZrPlayerUIController::OnAdSuccessArrow(bool success) {
  PlayerDataSerializeable* record = Record();
  if (!success || !record) return;
  RefillByVideo(record->arrowCount);
  SendEvent("RD_Arrow");
}

// Returns the record only when the chosen counter is above zero. Null covers both a missing record
// and an empty counter; in the second case the video has already been offered, so callers just
// return. It spends nothing itself, which lets callers make their remaining checks first.
PlayerDataSerializeable* ZrPlayerUIController::RecordWithCharges(int32_t PlayerDataSerializeable::*charges,
                                                                 void (ZrPlayerUIController::*onVideo)(bool)) {
  PlayerDataSerializeable* record = Record();
  if (!record) {
    engine::Log::Error("ZrPlayerUIController: no player record for the power-up buttons");
    return nullptr;
  }
  if (record->*charges > 0) return record;
  OfferVideo(onVideo);
  return nullptr;
}

void ZrPlayerUIController::OnAirStrike() {
  PlayerDataSerializeable* record =
      RecordWithCharges(&PlayerDataSerializeable::airStrikeCount, &ZrPlayerUIController::OnAdSuccessAirStrike);
  if (!record) return;
  engine::Node* rig = airStrike.Get();
  if (!rig) {
    engine::Log::Error("ZrPlayerUIController: no air-strike rig");
    return;
  }
  // An active rig means a strike is under way. ResetAfterAirStrike hides the rig and thereby
  // allows the next one.
  if (rig->activeSelf()) return;
  // Before the first wave has begun there is no cover to strike from: the charge is kept.
  ZRWave* wave = CurrentWave();
  if (!wave) return;

  record->airStrikeCount -= 1;  // reaches the file with the next save
  MConstants::isAIrStrike = true;
  ShowHideControls(false);
  ShowHideMainCamera(false);
  SetMusicVolume(kStrikeMusicVolume);
  SendEvent("AirAttack");
  RefreshData();

  // The wave's own strike point wins. Without it the position comes from the cover's playerPoint
  // and the rotation from its aimPosPoint; if either is missing, the rig keeps that part of its
  // earlier pose. The rig is placed before it is activated, so it never shows at the old spot.
  if (engine::Node* point = wave->airStrikePoint.Get()) {
    rig->transform.SetPositionAndRotation(point->transform.position(), point->transform.rotation());
  } else if (ZRCover* cover = wave->zrCover.Get()) {
    engine::Node* crouch = cover->playerPoint.Get();
    engine::Node* aim = cover->aimPosPoint.Get();
    if (crouch) rig->transform.SetPosition(crouch->transform.position());
    if (aim) rig->transform.SetRotation(aim->transform.rotation());
  }
  rig->SetActive(true);
}

// Showing the camera also restores the music volume, so it needs no call of its own here.
void ZrPlayerUIController::ResetAfterAirStrike() {
  ShowHideControls(true);
  ShowHideMainCamera(true);
  SetShown(airStrike, false);
}

void ZrPlayerUIController::AttackByArrow() {
  PlayerDataSerializeable* record =
      RecordWithCharges(&PlayerDataSerializeable::arrowCount, &ZrPlayerUIController::OnAdSuccessArrow);
  if (!record) return;
  ZRDropArrow* arrows = arrowAttackManager.Get();
  if (!arrows) {
    engine::Log::Error("ZrPlayerUIController: no arrow strike");
    return;
  }
  ZRWave* wave = CurrentWave();
  // All refusals come before the charge is taken. CanThrowArrow must be asked before GetAnimal
  // below, which pauses the enemy it picks and returns null for an empty kill list.
  if (arrows->IsAttackInProcess || !wave || !wave->CanThrowArrow()) return;

  record->arrowCount -= 1;  // reaches the file with the next save
  ShowHideControls(false);
  arrows->pointA = playerCamera ? &playerCamera->node() : nullptr;
  ShowHideMainCamera(false);
  arrows->pointB = wave->GetAnimal();
  arrows->node().SetActive(true);
  arrows->OnAttack();
  SetMusicVolume(kStrikeMusicVolume);
  SendEvent("ArrowAttack");
  RefreshData();
  ZRMissionManager::SaveMissionData(MISSIONS::THROW_ARROWS);
}

// The shotgun has no charges: nothing is spent, offered or saved here.
void ZrPlayerUIController::OnShotGun() {
  WeaponController* weapons = weaponController.Get();
  if (!weapons) {
    engine::Log::Error("ZrPlayerUIController: no weapon controller for the shotgun button");
    return;
  }
  if (weapons->currentWeaponIndex == weapons->shotGunIndex) return;
  weapons->SelectWeapon(weapons->shotGunIndex);
  RefreshData();
  SendEvent("ShotGun");
}

void ZrPlayerUIController::OnSniperGun() {
  WeaponController* weapons = weaponController.Get();
  if (!weapons) {
    engine::Log::Error("ZrPlayerUIController: no weapon controller for the gun button");
    return;
  }
  // RefreshData has to follow this call, so that the button for the primary gun disappears once
  // that gun is in hand.
  weapons->SelectPrimaryWeapon();
  SendEvent("ShotGun");  // the button has always reported under this name
  RefreshData();
}

void ZrPlayerUIController::OnBlockTry() { SendEvent("TryArrowAttack"); }

void ZrPlayerUIController::OnGoldenRabbitHit() {
  SetShown(goldAnim, true);
  ZRMissionManager::SaveMissionData(MISSIONS::HUNT_GOLDEN_RABBIT);
  if (PlayerDataSerializeable* record = Record()) record->PlayerGold += kGoldenTargetGold;  // saved with the next save
}

// ---- Health and impact effects ----

void ZrPlayerUIController::TakeDamage(float damage) {
  currentHealth = engine::Mathf::Clamp(currentHealth - damage, 0.0f, maxHealth);
  if (damage > 0) {
    // A flash that is still active is left to run, so rapid hits do not restart it.
    if (engine::Node* flash = fadeAnimation.Get(); flash && !flash->activeSelf()) flash->SetActive(true);
    engine::AudioSource* source = playerHitAudioSource.Get();
    if (source && !playerHitAudios.empty()) {
      source->PlayOneShot(playerHitAudios[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(playerHitAudios.size())))]);
    }
    FollowWayPoints* walker = followWayPoints.Get();
    if (ThirdPersonMover* mover = walker ? walker->thirdPersonMover.Get() : nullptr) mover->OnHit();
  }
  // The check on maxHealth avoids a division by zero.
  if (engine::Image* bar = healthBar.Get()) bar->SetFillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0);
  SetText(healthText, engine::ToText(currentHealth));
  if (currentHealth > 0) return;
  // The first end of the level stands: a death after a win must not turn the win into a loss.
  if (!MConstants::isGameOver) MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    hud->GameOver();
  } else {
    engine::Log::Error("ZrPlayerUIController: the player is dead but there is no HUD to end the level");
  }
}

void ZrPlayerUIController::OnplayerRevive() {
  // Set before the redraw, since TakeDamage(0) with health still at zero would end the level
  // again.
  currentHealth = maxHealth;
  TakeDamage(0);
}

void ZrPlayerUIController::SpawnParticle(const engine::RayHit& hit, float damage) {
  engine::Node* target = HitObject(hit.node, hit.collider);
  if (!target) return;
  // Damage is dealt before the effect is looked up, so a hit counts even with no pool or no free
  // effect. Both the tag and the layer must match; flesh on another layer just bleeds.
  if (target->CompareTag("Flesh") && target->layer == kPlayerLayer) TakeDamage(damage);
  ObjectPool* pool = ObjectPool::instance.Get();
  // Enemy fire never makes new effect copies: with none free the hit simply shows nothing.
  engine::Node* effect = pool ? pool->GetObjectForType(EffectFor(*target), true) : nullptr;
  if (!effect) return;
  effect->transform.SetPositionAndRotation(hit.point, engine::Quat::LookRotation(hit.normal));
  // Attached after it is placed, so the effect moves along with whatever was hit.
  effect->SetParent(target, true);
}

void ZrPlayerUIController::SpawnParticle(const engine::Contact& collision) {
  engine::Node* target = HitObject(collision.node, collision.collider);
  if (!target) return;
  ObjectPool* pool = ObjectPool::instance.Get();
  // Passes false where the ray version passes true, so a missing effect may be created here. This
  // overload deals no damage and does not attach the effect to the target.
  engine::Node* effect = pool ? pool->GetObjectForType(EffectFor(*target), false) : nullptr;
  if (!effect) return;
  effect->transform.SetPositionAndRotation(collision.point, engine::Quat::LookRotation(collision.normal));
}

// ---- Controls, camera and hints ----

void ZrPlayerUIController::ShowMachineGunInfoIfCurrent() {
  WeaponController* weapons = weaponController.Get();
  if (weapons && weapons->currentWeaponIndex == weapons->machineGunIndex) weapons->ShowMachinGunInfo();
}

// Hiding stops after the panels and the canvas. Showing also sets the first campaign level back to
// its tap-to-zoom hint and brings back the machine-gun info if that gun is in hand.
void ZrPlayerUIController::ShowHideControls(bool show) {
  SetShown(waveDetails, false);
  SetShown(inputControls, show);
  SetShown(gamePlayControls, show);
  if (engine::UiCanvas* canvas = indicatorCanvas.Get()) canvas->SetEnabled(show);
  if (!show) return;
  if (IsFirstCampaignLevel()) {
    SetShown(tapToZoom, true);
    SetShown(swipeToAim, false);
  }
  ShowMachineGunInfoIfCurrent();
}

void ZrPlayerUIController::ShowHideMainCamera(bool show) {
  // A cut-away may end after its objects are gone; switching the camera never breaks it.
  try {
    if (engine::Camera* camera = playerCamera.Get()) camera->SetEnabled(show);
    // Hiding leaves the volume alone; the strike buttons lower it themselves after hiding the
    // camera.
    if (show) SetMusicVolume(defultBgValume);
  } catch (const std::exception&) {
  }
}

// On the first campaign level the hints take turns: tapToZoom while show is true, swipeToAim while
// it is false. The extra buttons stay hidden there in both cases.
void ZrPlayerUIController::ShowHideZoomControls(bool show) {
  const bool firstLevel = IsFirstCampaignLevel();
  SetShown(extraBtnsToHide, show && !firstLevel);
  if (firstLevel) {
    if (show) {
      SetShown(tapToZoom, true);
      SetShown(releaseToShoot, false);
      SetShown(swipeToAim, false);
    } else {
      SetShown(swipeToAim, true);
      SetShown(tapToZoom, false);
    }
  }
  // Must stay last, because it overrides what the lines above have just shown: during the last
  // bullet no hint and no extra button may remain.
  if (MConstants::IslastBullet) {
    SetShown(tapToZoom, false);
    SetShown(releaseToShoot, false);
    SetShown(swipeToAim, false);
    SetShown(extraBtnsToHide, false);
  }
}

// Hides the other two hints first, so that a single hint is on screen.
void ZrPlayerUIController::ShowReleaseToShoot() {
  SetShown(swipeToAim, false);
  SetShown(tapToZoom, false);
  SetShown(releaseToShoot, true);
}

void ZrPlayerUIController::OnLastBullet() {
  SetShown(HealthBar, false);
  // The empty reference leaves the crosshair without an enemy to point at.
  if (ZRCrossHairController* crosshair = zRCrossHairController.Get()) crosshair->SetEnemy({}, false);
}
