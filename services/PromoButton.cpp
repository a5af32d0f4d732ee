/*
 * Shows a randomly picked promoted game on a button and keeps scheduling its own redraw. Draw
 * takes a game from PromoController's list and leaves its id in bundleID, the one value a click
 * reads to build the link. Enabling the component starts the cycle, and a click asks for an
 * earlier draw.
 */
#include "services/PromoButton.h"

#include <vector>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/KeltoAnalysisManager.h"
#include "services/PromoController.h"
#include "services/StorePage.h"

namespace {

void SendAdEvent(std::string_view name) {
  if (KeltoAnalysisManager* router = KeltoAnalysisManager::Instance.Get()) router->CustomeAdAnalysis(name);
}

}  // namespace

void PromoButton::RegisterMethods(engine::MethodTable& m) {
  m.Add("Draw", &PromoButton::Draw);
  m.Add("OnButtonClick", &PromoButton::OnButtonClick);
}

void PromoButton::OnFirstFrame() {
  engine::Ref<PromoButton> self(this);
  if (engine::Button* b = button.Get()) {
    b->onClick.AddListener([self] {
      // The Ref is tested at each click, because the component may be gone while the button still
      // holds this listener.
      if (self) self->OnButtonClick();
    });
  }
}

void PromoButton::OnEnable() {
  Draw();
  SendAdEvent("Native_Promo");
}

void PromoButton::Draw() {
  // Holds indices into adsList rather than games, so randomIndex refers to the full list: if only
  // games 0 and 3 have wide pictures, choices is {0, 3} and pick 1 gives randomIndex 3.
  std::vector<size_t> choices;
  if (PromoController* promo = PromoController::instance.Get()) {
    for (size_t i = 0; i < promo->adsList.size(); ++i) {
      if (!RectangleIcon || promo->adsList[i].RectangleIcon) choices.push_back(i);
    }
  }
  engine::Image* image = myIconImage.Get();
  if (choices.empty()) {
    bundleID.clear();
    if (image) image->SetEnabled(false);
  } else {
    const int pick = engine::Random::Int(0, static_cast<int>(choices.size()));
    randomIndex = static_cast<int32_t>(choices[static_cast<size_t>(pick)]);
    const AdsList& game = PromoController::instance->adsList[static_cast<size_t>(randomIndex)];
    bundleID = game.BundleId;
    if (image) {
      image->SetEnabled(true);
      image->sprite = RectangleIcon ? game.RectangleIcon : game.Icon;
    }
  }
  // Pending draws are dropped first, so that clicks do not start extra cycles. After a draw at 0 s
  // and a click at 4 s, draws are due at 5 s and 6 s; the one at 5 s cancels the other and sets
  // the next for 10 s.
  CancelCalls();
  CallLater("Draw", kRedrawSeconds);
}

void PromoButton::OnButtonClick() {
  if (!bundleID.empty()) engine::Device::OpenUrl(store_page::For(bundleID));
  CallLater("Draw", kClickRedrawSeconds);
  SendAdEvent("Native_Promo_click");
}
