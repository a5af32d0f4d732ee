/*
 * Fills a promo panel with a randomly drawn game and leads the install click to its store page.
 * OnEnable copies the drawn entry's bundle id into the component and OnInstallClick relies on that
 * copy, so the panel must have been enabled before the click. Both an empty list and an install
 * click end in OnClose.
 */
#include "services/CrossPromotion.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/KeltoAnalysisManager.h"
#include "services/PromoController.h"
#include "services/StorePage.h"

void CrossPromotion::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnInstallClick", &CrossPromotion::OnInstallClick);
  m.Add("OnClose", &CrossPromotion::OnClose);
}

void CrossPromotion::OnEnable() {
  PromoController* promo = PromoController::instance.Get();
  if (!promo || promo->adsList.empty()) {
    engine::Log::Warning("CrossPromotion: no promoted games; the panel closes");
    OnClose();
    return;
  }
  // The early return above guarantees at least one entry to draw from.
  randomIndex = engine::Random::Int(0, static_cast<int>(promo->adsList.size()));
  const AdsList& game = promo->adsList[static_cast<size_t>(randomIndex)];
  bundleID = game.BundleId;
  // Each widget is optional: an unassigned reference skips just its own part of the panel.
  if (engine::Image* icon = myIconImage.Get()) icon->sprite = game.Icon;
  if (engine::Image* wide = rectangleImage.Get()) wide->sprite = game.RectangleIcon;
  if (engine::Label* label = gameName.Get()) label->text = game.Name;
  if (engine::Label* label = punchLine.Get()) label->text = game.PunchLine;
  if (engine::Label* label = rating.Get()) label->text = game.Rating;
}

void CrossPromotion::OnInstallClick() {
  engine::Device::OpenUrl(store_page::For(bundleID));
  if (KeltoAnalysisManager* router = KeltoAnalysisManager::Instance.Get()) router->CustomeAdAnalysis("Cross_Promo_Click");
  OnClose();
}

void CrossPromotion::OnClose() { engine::Destroy(&node()); }
